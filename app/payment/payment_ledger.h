#pragma once
// What the payment screens add up: the amount due, the payment lines the
// attendant takes, what is still missing and the change. Amounts are whole
// cents, so no cent is lost to binary fractions.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app::payment {

// A payment form offered: its code, name, the form its change is given in
// (CDTIPOTROCO) and its kind (IDTIPORECE).
struct PaymentForm {
    std::string code;
    std::string name;
    std::string changeCode;
    std::string kind;
    // A form whose change is given in the form itself (cash): the consumer may
    // hand over more than is missing ("troco para"); any other form pays at
    // most what is missing.
    bool givesChange() const { return !code.empty() && changeCode == code; }
};

struct PaymentLine {
    PaymentForm form;
    int64_t cents = 0;  // the amount handed over
};

class PaymentLedger {
  public:
    explicit PaymentLedger(int64_t dueCents = 0) : due_(dueCents) {}

    int64_t due() const { return due_; }
    void setDue(int64_t cents) { due_ = cents; }
    int64_t paid() const;
    int64_t missing() const;  // what the lines do not cover yet, 0 when covered
    int64_t change() const;   // what the lines hand over beyond the amount due
    bool covered() const { return paid() >= due_; }
    const std::vector<PaymentLine>& lines() const { return lines_; }

    // Adds a line; an empty answer when taken, otherwise the sentence that
    // says why not (the line is not added).
    std::string add(const PaymentForm& form, int64_t cents);
    void remove(size_t index);
    // The form the change is given in: the change form of the last line whose
    // form gives change. Empty without change.
    std::string changeCode() const;
    // Each line's amount with the change taken back from the lines that gave
    // it (the last first): what every form really pays.
    std::vector<int64_t> appliedCents() const;

  private:
    int64_t due_;
    std::vector<PaymentLine> lines_;
};

// "50", "50,5", "50,50", "1.234,50", "R$ 12,00" in cents; nullopt when the
// text is no amount (or has more than two decimals).
std::optional<int64_t> parseCents(const std::string& text);
// "R$ 1.234,50".
std::string centsText(int64_t cents);
// "1234,50": the amount as the attendant types it.
std::string centsInput(int64_t cents);
// The nearest whole cents of an amount.
int64_t toCents(double amount);
double fromCents(int64_t cents);

}  // namespace app::payment
