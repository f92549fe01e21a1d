import { createLazyModule } from "../foundation";

/** The local run's agent loop and model client, loaded when the first run starts. */
export const taskBrowserRunModule = createLazyModule(() => import("./taskBrowserRun"));
