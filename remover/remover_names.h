// The names Remover shares with the installation it removes.
#pragma once

namespace remover {

// The installation's entry in the list of installed programs.
constexpr char kProgramsListKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QV 游戏";
constexpr char kInstallLocationValue[] = "InstallLocation";
// The suite's name: shortcuts and the menu folder are called so.
constexpr char kSuiteName[] = "QV 游戏";
// The caption of every question Remover asks.
constexpr char kRemoverTitle[] = "卸载QV 游戏";
// The registry script that registered the installation, among Remover's resources.
constexpr unsigned kRegistryScriptId = 129;
constexpr char kRegistryScriptType[] = "RGS";

}  // namespace remover
