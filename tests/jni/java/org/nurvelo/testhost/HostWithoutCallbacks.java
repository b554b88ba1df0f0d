package org.nurvelo.testhost;

/** A host class from a build that declares none of the native callbacks. */
public final class HostWithoutCallbacks {
    private HostWithoutCallbacks() {}

    public static boolean isOnline() { return false; }
}
