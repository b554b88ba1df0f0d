#pragma once
// The tools panel's calculator without its keys on screen: the display text D (the large
// line), the expression line E, the result-shown flag R and the division-by-zero flag Z, the
// key rules that change them, and the evaluation with operator precedence through a postfix
// text ("#" after every token). Values are single-precision floats; results are written as
// MyHelper::ToString writes floats (six significant digits).
//
// Every key sequence is safe, and a key after a result gives a sum a child can follow. Where
// the key rules leave an expression that the plain conversion could not evaluate, or a
// result that would not go on as it should, these rules decide (they are the only additions):
//  - a "+" or "-" at the start, after "(" or right after another operator, with a number
//    after it, is that number's sign: 5x-3 is -15, 8x+3 is 24;
//  - an operator that still has no operand on one of its sides is left out: "-" alone is 0,
//    "(0-5)+" is -5, "x7" is 7;
//  - a shown result is read back as the number it shows: "1e+06", "2.5e-05", "inf", "nan"
//    are numbers, and the sign inside an exponent is no operator;
//  - the key after a result goes on from it: "x" as "+", "-" and "/" do (7+3= x2= is 20),
//    while a "." after a result written with an exponent, "inf" or "nan" starts the number
//    "0." (no point can go on "1e+06");
//  - D never becomes empty (it reads "0") and never grows beyond kMaxDisplay characters: a
//    key that would make it longer is ignored.
#include <functional>
#include <string>

namespace quiz {

class Calculator {
public:
    // Receives the diagnostic lines ("op +", "weight: 1", "postfix: 2#3#+#", ...); none when
    // unset.
    using Log = std::function<void(const std::string& line)>;

    static constexpr size_t kMaxDisplay = 1023;
    // The 19 key labels, in their order on the pad (four to a row, "=" last).
    static constexpr const char* kKeys[19] = {"C", "+/-", "DEL", "/", "7", "8", "9", "x", "4", "5",
                                              "6", "-",   "1",   "2", "3", "+", "0", ".", "="};

    explicit Calculator(Log log = {});

    // One key press by its label. An unknown label changes nothing (logged).
    void press(const std::string& key);
    // Back to the state of a new question.
    void reset();

    const std::string& display() const { return d_; }     // D
    const std::string& expression() const { return e_; }  // E
    bool resultShown() const { return r_; }               // R
    bool divisionByZero() const { return z_; }            // Z

    // What "=" hands to InfixToPostfix for the display text `d`: a leading minus becomes a
    // subtraction from zero of the first term, a trailing operator gets its neutral operand.
    std::string infixFor(const std::string& d) const;
    std::string InfixToPostfix(const std::string& infix) const;
    // Sets Z when a division by zero happens on the way.
    float EvaluatePostfix(const std::string& postfix);
    int GetOperatorWeight(char c) const;
    bool HasHigherPrecedence(char a, char b) const;
    bool isOperator(char c) const;
    bool isOperand(char c) const;

    // Whether d[i] is an operator of the expression (not the sign inside an exponent).
    static bool operatorAt(const std::string& d, size_t i);
    // The length of the number literal that starts at text[i] (digits and dots, an exponent,
    // "inf" or "nan"), 0 when none starts there.
    static size_t numberLength(const std::string& text, size_t i);

private:
    void pressAtRest(const std::string& key);  // D is "0" or a result is shown
    void pressTyping(const std::string& key);
    void toggleSign();
    void evaluate();
    void clearAll();
    void write(std::string d);  // D = d, unless it is too long; "" reads "0"
    void log(const std::string& line) const;

    Log log_;
    std::string d_ = "0", e_;
    bool r_ = false, z_ = false;
};

}  // namespace quiz
