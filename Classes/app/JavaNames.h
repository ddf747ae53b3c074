#pragma once
// The names the game and its Java activity agree on.
namespace JavaNames {
// The activity's class, in JNI slash form and in Java dot form.
constexpr const char* kActivityClass = "com/tarnwick/Ravelhold/Ravelhold";
constexpr const char* kActivityClassDotted = "com.tarnwick.Ravelhold.Ravelhold";
// Shows the exit dialog: String[] { title, question }.
constexpr const char* kExitDialogMethod = "sayHello";
constexpr const char* kExitDialogSignature = "([Ljava/lang/String;)V";
constexpr const char* kExitDialogTitle = "Ravelhold";
constexpr const char* kExitDialogQuestion = "退出游戏?";
} // namespace JavaNames
