#pragma once
// The help "Pilih 2 Jawaban": the player picks two options and the pair is judged together.
// After a wrong pair the first pick stays, and each further pick is judged with it.
namespace practice {

class TwoPick {
public:
    enum class Step {
        Ignore,  // the first pick again: one option is not a pair
        Wait,    // the first pick, waiting for the second
        Judge,   // a pair to judge: first() and second()
    };

    void start() { on_ = true; }
    bool isOn() const { return on_; }
    bool hasFirst() const { return count_ > 0; }

    Step pick(int position);
    int first() const { return picks_[0]; }
    int second() const { return picks_[1]; }

private:
    bool on_ = false;
    int picks_[2] = {-1, -1};
    int count_ = 0;
};

}  // namespace practice
