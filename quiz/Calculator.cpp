#include "quiz/Calculator.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <cstdlib>
#include <vector>

#include "app/MyHelper.h"

namespace quiz {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSign(char c) { return c == '+' || c == '-'; }
bool isKeyDigit(const std::string& key) { return key.size() == 1 && isDigit(key[0]); }

bool knownKey(const std::string& key) {
    for (const char* k : Calculator::kKeys) {
        if (key == k) return true;
    }
    return false;
}

// Where the operators of D are: a forward pass, so that signs inside number literals
// ("1e-05") are skipped as a player reads them.
std::vector<bool> operatorPositions(const std::string& d) {
    std::vector<bool> at(d.size(), false);
    for (size_t i = 0; i < d.size();) {
        if (const size_t n = Calculator::numberLength(d, i)) {
            i += n;
            continue;
        }
        at[i] = d[i] == '+' || d[i] == '-' || d[i] == '/' || d[i] == 'x';
        ++i;
    }
    return at;
}

// A number as digits with at most a point and a sign: one a point can go on.
bool plainDecimal(const std::string& d) {
    for (char c : d) {
        if (!isDigit(c) && c != '.' && c != '-') return false;
    }
    return true;
}

size_t skipBlanks(const std::string& text, size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == ',')) ++i;
    return i;
}

// The longest valid decimal prefix of the token, 0 when there is none. The token holds no
// blank, so strtof reads nothing past it.
float readNumber(const std::string& token) {
    const char* start = token.c_str();
    if (*start == '+') ++start;
    char* end = nullptr;
    const float value = std::strtof(start, &end);
    return end == start ? 0.0f : value;
}

}  // namespace

Calculator::Calculator(Log log) : log_(std::move(log)) {}

void Calculator::reset() {
    d_ = "0";
    e_.clear();
    r_ = z_ = false;
}

void Calculator::log(const std::string& line) const {
    if (log_) log_(line);
}

size_t Calculator::numberLength(const std::string& text, size_t i) {
    if (i >= text.size()) return 0;
    if (text.compare(i, 3, "inf") == 0 || text.compare(i, 3, "nan") == 0) return 3;
    size_t j = i;
    while (j < text.size() && (isDigit(text[j]) || text[j] == '.')) ++j;
    if (j == i) return 0;
    // An exponent as a shown result writes it: e, an optional sign, digits.
    if (j < text.size() && text[j] == 'e') {
        size_t k = j + 1;
        if (k < text.size() && isSign(text[k])) ++k;
        if (k < text.size() && isDigit(text[k])) {
            while (k < text.size() && isDigit(text[k])) ++k;
            j = k;
        }
    }
    return j - i;
}

bool Calculator::operatorAt(const std::string& d, size_t i) {
    return i < d.size() && operatorPositions(d)[i];
}

int Calculator::GetOperatorWeight(char c) const {
    int weight = -1;
    if (c == '+' || c == '-') weight = 1;
    if (c == '/' || c == 'x') weight = 2;
    if (log_) log("weight: " + std::to_string(weight));
    return weight;
}

bool Calculator::HasHigherPrecedence(char a, char b) const {
    if (log_) {
        log(std::string("op ") + a);
        log(std::string("op ") + b);
    }
    return GetOperatorWeight(a) >= GetOperatorWeight(b);
}

bool Calculator::isOperator(char c) const {
    const bool yes = c == '+' || c == '-' || c == '/' || c == 'x';
    if (log_ && yes) log(std::string("operator ") + c);
    return yes;
}

bool Calculator::isOperand(char c) const {
    const bool yes = isDigit(c) || c == '.';
    if (log_ && yes) log(std::string("operand ") + c);
    return yes;
}

// --- keys ---

void Calculator::press(const std::string& key) {
    if (!knownKey(key)) {
        log("calculator: no key \"" + key + "\"; nothing changes");
        return;
    }
    if (d_ == "0" || r_) {
        pressAtRest(key);
    } else {
        pressTyping(key);
    }
}

void Calculator::pressAtRest(const std::string& key) {
    if (key == "+" || key == "-" || key == "/" || (key == "x" && r_)) {
        // An operator goes on from the result; on a plain "0" only "x" has nothing to join.
        write(d_ + key);
    } else if (key == ".") {
        // A point goes on a number written as digits; after an exponent, "inf" or "nan" it
        // starts the new number 0.
        write(r_ && !plainDecimal(d_) ? "0." : d_ + key);
    } else if (isKeyDigit(key)) {
        write(key);
    } else if (key == "C") {
        clearAll();
    }
    r_ = false;
}

void Calculator::pressTyping(const std::string& key) {
    const char last = d_.back();
    const bool lastTakesZero = last == '+' || last == '-' || last == '/';
    if (key == "C") {
        clearAll();
    } else if (key == ".") {
        if (z_) return;
        if (lastTakesZero) {
            write(d_ + "0.");
        } else if (last != '.') {
            write(d_ + ".");
        }
    } else if (key == "+" || key == "-" || key == "/" || key == "x") {
        if (z_) return;
        std::string d = d_;
        if (lastTakesZero) d.pop_back();
        write(d + key);
    } else if (isKeyDigit(key)) {
        if (!z_) write(d_ + key);
    } else if (key == "+/-") {
        toggleSign();
    } else if (key == "DEL") {
        if (z_) {
            clearAll();
        } else if (!e_.empty()) {
            d_ = "0";
            e_.clear();
        } else if (d_.size() < 2) {
            d_ = "0";
        } else {
            write(d_.substr(0, d_.size() - 1));
        }
    } else if (key == "=") {
        if (!z_) evaluate();
    }
}

// The sign of the last number: the operator before it flips, a leading minus goes, and a
// number without an operator before it gets a minus.
void Calculator::toggleSign() {
    const std::vector<bool> at = operatorPositions(d_);
    for (size_t i = d_.size(); i-- > 0;) {
        if (!at[i]) continue;
        std::string d = d_;
        if (d[i] == '+') {
            d[i] = '-';
        } else if (d[i] == '-' && i > 0) {
            d[i] = '+';
        } else if (d[i] == '-') {
            d.erase(0, 1);
        }
        write(d);
        return;
    }
    write("-" + d_);
}

void Calculator::clearAll() {
    d_ = "0";
    e_.clear();
    z_ = false;
}

void Calculator::write(std::string d) {
    if (d.size() > kMaxDisplay) {
        log("calculator: the display holds at most 1023 characters; the key is ignored");
        return;
    }
    d_ = d.empty() ? "0" : std::move(d);
}

void Calculator::evaluate() {
    e_ = d_;
    float value = EvaluatePostfix(InfixToPostfix(infixFor(d_)));
    // A child reads "0" and "nan", whatever sign the processor gave them.
    if (value == 0) value = 0;
    if (std::isnan(value)) value = std::numeric_limits<float>::quiet_NaN();
    d_ = MyHelper::ToString(value);
    r_ = true;
}

// --- evaluation ---

std::string Calculator::infixFor(const std::string& d) const {
    if (d.empty()) return "0";
    const std::vector<bool> at = operatorPositions(d);
    if (d[0] == '-') {
        // The leading term ends at the first "+", "-" or "/" that joins two numbers; a sign
        // right after another operator is part of the term.
        size_t end = d.size();
        for (size_t i = 1; i < d.size(); ++i) {
            if (at[i] && d[i] != 'x' && !at[i - 1]) {
                end = i;
                break;
            }
        }
        std::string infix = "(0" + d.substr(0, end) + ")" + d.substr(end);
        if (log_) log("finish infix: " + infix);
        return infix;
    }
    const char last = d.back();
    if (at.back() && (last == 'x' || last == '/')) return d + "1";
    if (at.back()) return d + "0";
    return d;
}

std::string Calculator::InfixToPostfix(const std::string& infix) const {
    std::string out;
    std::vector<char> stack;
    bool expectOperand = true;  // at the start, after "(" and after an operator
    bool lastWasOperator = false;
    bool negative = false;  // the sign waiting for the next number
    for (size_t i = 0; i < infix.size();) {
        const char c = infix[i];
        if (c == ' ' || c == ',') {
            ++i;
            continue;
        }
        if (const size_t n = (isOperand(c) || c == 'i' || c == 'n') ? numberLength(infix, i) : 0) {
            if (negative) out += '-';
            out.append(infix, i, n);
            out += '#';
            negative = false;
            expectOperand = lastWasOperator = false;
            i += n;
            continue;
        }
        if (isOperator(c)) {
            if (expectOperand) {
                // A sign, when a number follows; otherwise an operator without its left
                // operand, left out.
                if (isSign(c) && numberLength(infix, skipBlanks(infix, i + 1)) > 0) {
                    if (c == '-') negative = !negative;
                } else {
                    log(std::string("left out: ") + c);
                }
            } else {
                while (!stack.empty() && HasHigherPrecedence(stack.back(), c)) {
                    out += stack.back();
                    out += '#';
                    stack.pop_back();
                }
                stack.push_back(c);
                expectOperand = lastWasOperator = true;
            }
        } else if (c == '(') {
            stack.push_back(c);
            expectOperand = true;
            lastWasOperator = false;
        } else if (c == ')') {
            // An operator right before ")" has no right operand: it is left out.
            if (lastWasOperator && !stack.empty()) stack.pop_back();
            while (!stack.empty() && stack.back() != '(') {
                out += stack.back();
                out += '#';
                stack.pop_back();
            }
            if (!stack.empty()) stack.pop_back();
            expectOperand = lastWasOperator = false;
        }
        ++i;
    }
    if (lastWasOperator && !stack.empty()) stack.pop_back();
    while (!stack.empty()) {
        if (stack.back() != '(') {
            out += stack.back();
            out += '#';
        }
        stack.pop_back();
    }
    if (log_) log("postfix: " + out);
    return out;
}

float Calculator::EvaluatePostfix(const std::string& postfix) {
    std::vector<float> stack;
    size_t start = 0;
    while (start < postfix.size()) {
        size_t end = postfix.find('#', start);
        if (end == std::string::npos) end = postfix.size();
        if (end == start) break;  // the first empty token ends the text
        const std::string token = postfix.substr(start, end - start);
        start = end + 1;
        if (token.size() == 1 && isOperator(token[0])) {
            // An operator short of operands is left out, keeping what is there.
            if (stack.size() < 2) continue;
            const float b = stack.back();
            stack.pop_back();
            const float a = stack.back();
            stack.pop_back();
            float value = 0;
            switch (token[0]) {
                case '+': value = a + b; break;
                case '-': value = a - b; break;
                case 'x': value = a * b; break;
                default:
                    if (b == 0) z_ = true;
                    value = a / b;
                    break;
            }
            stack.push_back(value);
        } else {
            stack.push_back(readNumber(token));
        }
    }
    return stack.empty() ? 0.0f : stack.back();
}

}  // namespace quiz
