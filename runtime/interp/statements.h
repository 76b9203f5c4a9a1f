#pragma once
// The statements that ExecuteCommand dispatches. Each takes its words from the scanner, with
// its keyword already the current word, and leaves its effects in globals, the store and the
// screen.

namespace orvan {

// The word loop's own statements.
void SeparatorStatement();
void RandomiseStatement();
void RunStatement();
void BreakStatement();
void NoEffectStatement();

// Assignment.
void LetStatement();
void DimStatement();

// Files.
void OpenStatement();
void CloseStatement();
void ReadStatement();
void WriteStatement();

// Graphics.
void ScreenStatement();
void LineStatement();
void RectangleStatement();
void CircleStatement();
void PointStatement();

// Conditions and program end.
void IfStatement();
void StopStatement();

// Console.
void PrintStatement();
void InputStatement();
void ClsStatement();
void InkStatement();
void PaperStatement();
void GotoxyStatement();
void BeepStatement();
void ShellStatement();

} // namespace orvan
