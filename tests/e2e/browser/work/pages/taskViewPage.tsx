// Test page of the task view against the stand-in: `WorkTaskView` with the desktop API client, the way a
// conversation shows a task. The test calls `window.taskViewTest.open` from the outside.

import { createRoot } from "react-dom/client";
import { DesktopApiClient, TransportContext } from "../../../../../web/foundation";
import { WorkTaskView } from "../../../../../web/work/view/WorkTaskView";

declare global {
  interface Window {
    taskViewTest: { open(serviceUrl: string, token: string, taskId: string): void };
  }
}

const root = createRoot(document.getElementById("root") as HTMLElement);

window.taskViewTest = {
  open(serviceUrl, token, taskId) {
    const client = new DesktopApiClient(serviceUrl, token, () => undefined);
    root.render(
      <TransportContext.Provider value={client}>
        <div className="vn-thread">
          <div className="vn-msg vn-msg-assistant">
            <div className="vn-msg-body">
              <div className="vn-bubble-assistant">
                <WorkTaskView id={taskId} fallback="A tarefa começou." />
              </div>
            </div>
          </div>
        </div>
      </TransportContext.Provider>,
    );
  },
};
