#pragma once
// Failures of printers and drawers: a short Portuguese sentence for the
// attendant and the technical detail for "Detalhes" and the log.
#include <stdexcept>
#include <string>

namespace devices {

class DeviceError : public std::runtime_error {
  public:
    // message: what the attendant reads (what()); detail: device, address, cause.
    DeviceError(const std::string& message, std::string detail);
    const std::string& detail() const noexcept { return detail_; }

  private:
    std::string detail_;
};

// The sentences, one per kind of failure.
namespace messages {
inline constexpr const char* kNoAnswer = "A impressora não respondeu.";
inline constexpr const char* kNotConnected = "A impressora não está conectada.";
inline constexpr const char* kNoPermission = "Sem permissão para usar a impressora.";
inline constexpr const char* kCannotCommunicate = "Não foi possível comunicar com a impressora.";
inline constexpr const char* kBadAnswer = "A impressora deu uma resposta inválida.";
inline constexpr const char* kPaperOut = "A impressora está sem papel.";
inline constexpr const char* kCoverOpen = "A tampa da impressora está aberta.";
inline constexpr const char* kPrinterFault = "A impressora está com erro.";
inline constexpr const char* kOffline = "A impressora está fora de linha.";
inline constexpr const char* kBadSettings = "A configuração da impressora é inválida.";
inline constexpr const char* kNoPort = "Nenhuma porta de impressora foi informada.";
inline constexpr const char* kNoFiscalPrinter = "Nenhuma impressora fiscal está configurada.";
}  // namespace messages

// "Nenhuma impressora configurada na porta COM1."
std::string unknownPortMessage(const std::string& port);
// "A impressora da porta COM1 não é do tipo 2."
std::string wrongKindMessage(const std::string& port, const std::string& kind);

// The failure for a system call that set errno: a missing device reads as
// unplugged, a refused one as a permission problem, anything else as a
// communication failure. what: the device and the step, for the detail.
DeviceError systemError(int errorNumber, const std::string& what);

}  // namespace devices
