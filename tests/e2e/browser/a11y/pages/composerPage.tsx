// Test page of the accessibility check: the composer with what the chat screen does not give it yet, a plus menu
// with a connector beside the file entry, and the reasoning picker as its own drop-down.

import { createRoot } from "react-dom/client";
import { useState } from "react";
import { DesktopApiClient, TransportProvider } from "../../../../../web/foundation";
import { Composer, ReasoningPicker } from "../../../../../web/chat";

// Nothing is sent from this page: an address that never answers.
const transport = new DesktopApiClient("http://127.0.0.1:9", "token", () => undefined);

function ComposerPage() {
  const [reasoning, setReasoning] = useState("low");
  const [drive, setDrive] = useState(true);
  return (
    <TransportProvider transport={transport}>
      <main style={{ maxWidth: 760, margin: "0 auto", paddingTop: 360 }}>
        <Composer
          onSend={() => undefined}
          modelPicker={<ReasoningPicker modes={["off", "low", "high"]} value={reasoning} onChange={setReasoning} />}
          plusMenu={
            <button
              type="button"
              role="menuitemcheckbox"
              aria-checked={drive}
              className="vn-plus-item"
              onClick={() => setDrive(!drive)}
            >
              <span>Drive</span>
            </button>
          }
        />
      </main>
    </TransportProvider>
  );
}

const root = document.getElementById("root");
if (root) createRoot(root).render(<ComposerPage />);
