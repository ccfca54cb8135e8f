#pragma once
// The reward popup and its row, the rewarded-ad coin button, and the pictures of the catalogues'
// item and currency names (drawn from shapes).
namespace Content {

inline constexpr const char* kRewardPopupKey = "prefab_reward_popup";
inline constexpr const char* kRewardRowKey = "reward_view_item";

// Registers the two templates and installs the catalogue pictures.
void RegisterRewardContent();

} // namespace Content
