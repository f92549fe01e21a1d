import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { DesktopWindow } from "./foundation/chrome/DesktopWindow";
import { applyTheme, readTheme } from "./foundation/preferences/theme";
import { App } from "./app";
import { AvisoDeAtualizacao } from "./foundation/updater/AvisoDeAtualizacao";
import { BotaoAtualizar } from "./foundation/updater/BotaoAtualizar";
import { gestorDeAtualizacoes } from "./foundation/updater/criarGestorDeAtualizacoes";
import { appVersion } from "./foundation/version";
import "./styles/index.css";

// The stored theme before anything renders, so the first paint already wears it.
void applyTheme(readTheme());

const gestor = gestorDeAtualizacoes(appVersion);
const container = document.getElementById("root");
if (container) {
  createRoot(container).render(
    <StrictMode>
      <DesktopWindow acessorio={<BotaoAtualizar gestor={gestor} />}>
        <App />
        <AvisoDeAtualizacao gestor={gestor} />
      </DesktopWindow>
    </StrictMode>,
  );
}
