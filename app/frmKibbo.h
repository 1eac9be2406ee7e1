// The program's one window: start-up, pair entry and the once-a-second tick.
// Its handlers hold the logic; the platform layer only translates window
// messages into calls of these handlers.
#pragma once

#include "platform/Platform.h"
#include "ranking/HandRanking.h"
#include "stats/Players.h"
#include "text/TokenList.h"
#include "watcher/ActionParser.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kibbo {

class frmKibbo : public RankingHost, public ActionSink {
public:
    frmKibbo(Platform& platform, TextBox& txtPair, TextBox& txtSuited, TextBox& txtUnSuited);

    // Window events.
    void Form_Load();      // before the window is first shown
    void Form_Activate();  // once, when the window is first shown
    void Form_GotFocus();

    // Control events.
    void txtPair_Change();
    void txtPair_GotFocus();
    void Command2_Click(std::int16_t Index);
    void Timer1_Timer();  // every 1000 ms

    // The whole text of another program's window; nullopt when that window's
    // program did not answer in time.
    std::optional<std::u16string> fWindowText(WindowHandle hWnd);
    // The five-line preflop summary; drops the last character of theName.
    std::u16string GetStatString(std::u16string& theName);

    // Whether the window has been unloaded (the program ends).
    bool IsUnloaded() const { return unloaded_; }

    // State, kept for the life of the window.
    TokenList colHands;
    kibbo::Players Players;
    bool bLocked = false;
    Point ptWatch{};
    std::u16string sStreet;
    std::u16string sFirstRank;
    std::u16string sNewText;
    std::int32_t lLastLen = 0;

    // RankingHost
    std::u16string ProgramFolder() override;
    std::u16string ReadTextFile(const std::u16string& path) override;
    void ShowMessage(const std::u16string& text) override;
    void Unload() override;
    // ActionSink: counts under the current sStreet.
    void RecordAction(std::u16string_view sName, std::u16string_view sAction) override;

private:
    Platform& platform_;
    TextBox& txtPair_;
    TextBox& txtSuited_;
    TextBox& txtUnSuited_;
    bool unloaded_ = false;
};

} // namespace kibbo
