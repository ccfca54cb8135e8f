#pragma once
// The start-up hook of the run.
class Main {
public:
    Main() = delete;

    // Resource path of the loading controller's template.
    static constexpr const char* kLoadingSceneControllerPath = "DataResources/LoadingSceneController";

    // Run once after the first scene has loaded (Eng::Engine::AddStartupHook): checks once per
    // frame until an active LoadingDataFlag exists in a loaded scene, then instantiates the
    // loading controller's template without a parent. Returns at its first wait.
    static void OnRuntimeMethodLoad();
};
