package org.nurvelo.testhost;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * A stand-in for the phone's host activity with a few of its static methods. Each one records
 * its name and the arguments exactly as Java received them; the native test reads the record
 * back as UTF-8 encoded by Java itself, so the check does not depend on the bridge's own text
 * conversion.
 */
public final class RecordingHost {
    private static final List<String> received = new ArrayList<>();

    /** When set, every method records its call and then throws. */
    public static boolean failing = false;
    public static String versionName = "2.1 \u00e9disi";

    public static native void callHintBox();
    public static native void callAddHintAmount();
    public static native void callResumeGame();
    public static native void callFailedDialogHint();

    private RecordingHost() {}

    private static synchronized void record(String call) {
        received.add(call);
        if (failing) throw new IllegalStateException("host failure in " + call);
    }

    /** Every call since the last take, one a line, as UTF-8; the record starts over. */
    public static synchronized byte[] takeCalls() {
        String all = String.join("\n", received);
        received.clear();
        return all.getBytes(StandardCharsets.UTF_8);
    }

    public static void trackLayar(String screen) { record("trackLayar[" + screen + "]"); }

    public static void ShareImage(String path, String message) {
        record("ShareImage[" + path + "][" + message + "]");
    }

    public static void ShowToast(String message) {
        record("ShowToast[" + message + "] units=" + message.length()
                + " points=" + message.codePointCount(0, message.length()));
    }

    public static void ChangeOrientation(int orientation) { record("ChangeOrientation[" + orientation + "]"); }

    public static void showAdInterstitial() {
        record("showAdInterstitial");
        throw new UnsupportedOperationException("no ad loaded");
    }

    public static boolean isOnline() {
        record("isOnline");
        return true;
    }

    public static long getFreeSpace() {
        record("getFreeSpace");
        return 5_000_000_123L;
    }

    public static int getVersionCode() {
        record("getVersionCode");
        return -7;
    }

    public static String getVersionName() {
        record("getVersionName");
        return versionName;
    }

    /** An instance method is not a host operation: a static lookup must not find it. */
    public void ShowRateReview() { record("ShowRateReview"); }

    /** How many live threads the VM knows by this name (native threads attached to it count). */
    public static int threadsNamed(String name) {
        int n = 0;
        for (Thread t : Thread.getAllStackTraces().keySet()) {
            if (t.getName().equals(name)) ++n;
        }
        return n;
    }

    /**
     * Calls the named native callback from a new Java thread and waits for that thread to end.
     * False when the callback could not be called (not registered) or the wait was cut short.
     */
    public static boolean fireAndJoin(String callback) {
        final boolean[] ok = {false};
        Thread thread = new Thread(() -> {
            try {
                switch (callback) {
                    case "callHintBox": callHintBox(); break;
                    case "callAddHintAmount": callAddHintAmount(); break;
                    case "callResumeGame": callResumeGame(); break;
                    case "callFailedDialogHint": callFailedDialogHint(); break;
                    default: return;
                }
                ok[0] = true;
            } catch (UnsatisfiedLinkError e) {
                ok[0] = false;
            }
        }, "host-callback");
        thread.start();
        try {
            thread.join();
        } catch (InterruptedException e) {
            return false;
        }
        return ok[0];
    }
}
