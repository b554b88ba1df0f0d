#pragma once
// The calculator's display read by an evaluator of the tests' own, so the calculator's postfix
// code is judged against something that shares none of it; and the key after a result, told
// in the tests' own words.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace test_support {

// An evaluator of its own: recursive descent over a display text, in single precision. It
// knows only well-formed texts: an optional sign, then numbers joined by operators, with an
// optional sign after each operator. Nullopt for anything else.
class Reference {
public:
    explicit Reference(const std::string& text) : s_(text) {}

    std::optional<float> value() {
        auto v = expr();
        if (!v || i_ != s_.size()) return std::nullopt;
        return v;
    }
    bool dividedByZero() const { return byZero_; }

private:
    std::optional<float> expr() {
        auto v = term();
        while (v && i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) {
            const char op = s_[i_++];
            auto t = term();
            if (!t) return std::nullopt;
            v = op == '+' ? *v + *t : *v - *t;
        }
        return v;
    }
    std::optional<float> term() {
        auto v = factor();
        while (v && i_ < s_.size() && (s_[i_] == 'x' || s_[i_] == '/')) {
            const char op = s_[i_++];
            auto f = factor();
            if (!f) return std::nullopt;
            if (op == '/' && *f == 0) byZero_ = true;
            v = op == 'x' ? *v * *f : *v / *f;
        }
        return v;
    }
    std::optional<float> factor() {
        bool negative = false;
        if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) negative = s_[i_++] == '-';
        const size_t start = i_;
        if (s_.compare(i_, 3, "inf") == 0 || s_.compare(i_, 3, "nan") == 0) {
            i_ += 3;
        } else {
            int digits = 0, dots = 0;
            while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.')) {
                (s_[i_] == '.' ? dots : digits)++;
                ++i_;
            }
            if (digits == 0 || dots > 1) return std::nullopt;
            if (i_ < s_.size() && s_[i_] == 'e') {
                ++i_;
                if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
                const size_t exponent = i_;
                while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
                if (i_ == exponent) return std::nullopt;
            }
        }
        const float v = std::strtof(s_.substr(start, i_ - start).c_str(), nullptr);
        return negative ? -v : v;
    }

    std::string s_;
    size_t i_ = 0;
    bool byZero_ = false;
};

// What the display reads after `key` is pressed on a shown `result` (the key that follows
// "="), as a pocket calculator goes on: a digit starts a new number, an operator continues
// from the result, "C" clears, and "DEL", "=" and "+/-" only leave the result shown. A point
// continues a result written as a plain decimal; on one written with an exponent, or on
// "inf" or "nan", it starts the new number 0.
inline std::string afterResult(const std::string& result, const std::string& key) {
    if (key.size() == 1 && std::isdigit(static_cast<unsigned char>(key[0]))) return key;
    if (key == "+" || key == "-" || key == "x" || key == "/") return result + key;
    if (key == "C") return "0";
    if (key == ".") {
        const bool plain = result.find('e') == std::string::npos &&
                           std::isfinite(std::strtof(result.c_str(), nullptr));
        return plain ? result + "." : "0.";
    }
    return result;
}

// As the display writes a value; the sign of a zero or of a nan is not shown.
inline std::string shown(float v) {
    if (v == 0) v = 0;
    if (std::isnan(v)) v = std::numeric_limits<float>::quiet_NaN();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

}  // namespace test_support
