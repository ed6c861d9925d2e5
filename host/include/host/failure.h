#pragma once
// Failures as the attendant sees them: a short Portuguese sentence saying what
// failed, and the technical detail (engine message, statement, function, unit,
// detail text) behind the dialog's "Detalhes" button and in the log.
#include <exception>
#include <stdexcept>
#include <string>

namespace host {

// A failure that carries both texts: what() is the sentence.
class EDetailedFailure : public std::runtime_error {
  public:
    EDetailedFailure(const std::string& sentence, std::string details)
        : std::runtime_error(sentence), details_(std::move(details)) {}
    const std::string& details() const { return details_; }

  private:
    std::string details_;
};

// The sentence for a data-service function that failed, by its name as the
// screen passes it to MensagemMetodo ("getPedidos": "Não foi possível carregar
// os pedidos do consumidor."); a function not listed gets a general sentence.
std::string failureSentence(const std::string& functionName);
// The sentence for a function that failed with `failureText`: the database's
// own sentence when the text starts with one (the central database
// unreachable, say), which tells the attendant more than the function's.
std::string failureSentence(const std::string& functionName, const std::string& failureText);

// The detail of a MensagemMetodo failure: function, unit, detail text and the
// failure text the data service gave.
std::string methodFailureDetails(const std::string& functionName, const std::string& unitName,
                                 const std::string& detail, const std::string& text);

// The two texts of a caught failure: a database or data-layer error gets a
// general sentence with its own text as the detail; an EDetailedFailure
// gives its own; an abort that reaches a message says the operation was
// cancelled; any other failure is shown with its text and no detail.
struct FailureTexts {
    std::string sentence;
    std::string details;
};
FailureTexts failureTexts(const std::exception& error);

// Writes a failure to the log (standard error), one entry per failure.
void logFailure(const std::string& sentence, const std::string& details);

// Shows a caught failure to the attendant (kind 3) through the installed
// dialogs, after logging it; without dialogs it is only logged.
void showFailure(const std::exception& error);

}  // namespace host
