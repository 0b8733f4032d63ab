package org.skyrend.app;

/** A host activity that lacks the static "showExit". */
public class NoExitActivity {
    static void somethingElse() {}
}
