#pragma once
// What the host activity calls back into the game. The host may call from any thread; each
// callback is posted to the frame thread and reaches the running practice-play screen, or
// does nothing when none runs.
class PracticeHost {
public:
    virtual ~PracticeHost() = default;
    virtual void showDialogHint() = 0;
    virtual void addHintAmount() = 0;
    virtual void lanjutMain() = 0;
    virtual void failedDialogHint() = 0;
};

class HostCallbacks {
public:
    HostCallbacks() = delete;

    // The practice-play screen registers itself while it runs (null when it goes).
    static void setPractice(PracticeHost* screen);
    static PracticeHost* practice();

    static void callHintBox();
    static void callAddHintAmount();
    static void callResumeGame();
    static void callFailedDialogHint();
};
