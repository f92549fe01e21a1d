// What a local run needs beyond the provider: the agent loop with its tools and the model-turn client. A script
// chunk of its own, loaded when the first run starts (see taskBrowserRunModule).

export { runTaskBrowser } from "./runTaskBrowser";
export { CodeTurnClient } from "../code/codeTurnClient";
