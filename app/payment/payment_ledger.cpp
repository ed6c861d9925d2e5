#include "app/payment/payment_ledger.h"

#include <cctype>
#include <cmath>

#include "platform/data/format.h"

namespace app::payment {

int64_t PaymentLedger::paid() const {
    int64_t sum = 0;
    for (const PaymentLine& l : lines_) sum += l.cents;
    return sum;
}

int64_t PaymentLedger::missing() const { return paid() >= due_ ? 0 : due_ - paid(); }

int64_t PaymentLedger::change() const { return paid() > due_ ? paid() - due_ : 0; }

std::string PaymentLedger::add(const PaymentForm& form, int64_t cents) {
    if (cents <= 0) return "Informe um valor maior que zero.";
    const int64_t falta = missing();
    if (falta == 0) return "O valor a pagar já está coberto.";
    if (!form.givesChange() && cents > falta)
        return "Em " + form.name + " o valor não pode passar do que falta (" + centsText(falta) +
               ").";
    lines_.push_back({form, cents});
    return {};
}

void PaymentLedger::remove(size_t index) {
    if (index < lines_.size()) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::string PaymentLedger::changeCode() const {
    if (change() == 0) return {};
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
        if (it->form.givesChange()) return it->form.changeCode;
    return {};
}

std::vector<int64_t> PaymentLedger::appliedCents() const {
    std::vector<int64_t> applied;
    for (const PaymentLine& l : lines_) applied.push_back(l.cents);
    int64_t back = change();
    for (size_t i = lines_.size(); i-- > 0 && back > 0;) {
        if (!lines_[i].form.givesChange()) continue;
        const int64_t taken = std::min(back, applied[i]);
        applied[i] -= taken;
        back -= taken;
    }
    return applied;
}

std::optional<int64_t> parseCents(const std::string& input) {
    std::string text;
    for (char c : input)
        if (!std::isspace(static_cast<unsigned char>(c))) text += c;
    if (text.rfind("R$", 0) == 0) text.erase(0, 2);
    if (text.empty()) return std::nullopt;
    // A comma is the decimal separator; dots before it group thousands. Without
    // a comma, one dot followed by one or two digits is taken as the decimal point.
    std::string whole = text, decimals;
    const size_t comma = text.find(',');
    if (comma != std::string::npos) {
        whole = text.substr(0, comma);
        decimals = text.substr(comma + 1);
        std::string plain;
        for (size_t i = 0; i < whole.size(); ++i) {
            if (whole[i] != '.') {
                plain += whole[i];
                continue;
            }
            // A grouping dot stands before exactly three digits.
            const size_t next = whole.find('.', i + 1);
            const size_t group = (next == std::string::npos ? whole.size() : next) - i - 1;
            if (i == 0 || group != 3) return std::nullopt;
        }
        whole = plain;
    } else {
        const size_t dot = text.rfind('.');
        if (dot != std::string::npos && text.size() - dot - 1 <= 2 &&
            text.find('.') == dot) {
            whole = text.substr(0, dot);
            decimals = text.substr(dot + 1);
        } else {
            whole.clear();
            for (char c : text)
                if (c != '.') whole += c;
        }
    }
    if (decimals.size() > 2 || (whole.empty() && decimals.empty())) return std::nullopt;
    for (char c : whole + decimals)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    if (whole.size() > 12) return std::nullopt;
    int64_t cents = whole.empty() ? 0 : std::stoll(whole) * 100;
    if (!decimals.empty()) cents += std::stoll(decimals) * (decimals.size() == 1 ? 10 : 1);
    return cents;
}

std::string centsText(int64_t cents) { return platform::FormatCurrency(fromCents(cents)); }

std::string centsInput(int64_t cents) { return platform::FormatFloat("0.00", fromCents(cents)); }

int64_t toCents(double amount) { return static_cast<int64_t>(std::llround(amount * 100.0)); }

double fromCents(int64_t cents) { return static_cast<double>(cents) / 100.0; }

}  // namespace app::payment
