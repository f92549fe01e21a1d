import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { BootPlaceholder } from "./BootPlaceholder";

const container = document.getElementById("root");
if (container) {
  createRoot(container).render(
    <StrictMode>
      <BootPlaceholder />
    </StrictMode>,
  );
}
