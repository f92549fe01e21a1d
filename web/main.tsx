import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { BootPlaceholder } from "./BootPlaceholder";
import "./styles/index.css";

const container = document.getElementById("root");
if (container) {
  createRoot(container).render(
    <StrictMode>
      <BootPlaceholder />
    </StrictMode>,
  );
}
