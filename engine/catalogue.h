// The fixed catalogue of the answer engine: the 21 questions about love and,
// for each, one answer for every draw value from 1 to 21. All texts are
// constant UTF-8 data built into the program; nothing is parsed or allocated.
#pragma once

#include <string_view>

namespace velistra {

inline constexpr int kQuestionCount = 21;  // question indices 0 .. 20
inline constexpr int kFirstQuestion = 0;
inline constexpr int kLastQuestion = kQuestionCount - 1;

inline constexpr int kDrawCount = 21;  // draw values 1 .. 21
inline constexpr int kFirstDraw = 1;
inline constexpr int kLastDraw = kDrawCount;

// The caption of a question's option button. `question` is 0 .. 20.
std::string_view QuestionCaption(int question);

// The answer for (question 0 .. 20, draw value 1 .. 21). Entries that share a
// text return views of the same stored characters.
std::string_view AnswerText(int question, int draw);

}  // namespace velistra
