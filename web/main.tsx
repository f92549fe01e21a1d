import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import {
  DesktopWindow,
  applyTheme,
  readTheme,
  AvisoDeAtualizacao,
  BotaoAtualizar,
  gestorDeAtualizacoes,
  appVersion,
} from "./foundation";
import { App } from "./app";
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
