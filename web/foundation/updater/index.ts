// The update manager and its three views.

export { criarGestorDeAtualizacoes, gestorDeAtualizacoes } from "./criarGestorDeAtualizacoes";
export type { GestorDeAtualizacoes } from "./criarGestorDeAtualizacoes";
export type {
  EstadoDaAtualizacao,
  FaseDaAtualizacao,
  ProgressoDaAtualizacao,
  AtualizacaoEncontrada,
  BackendDeAtualizacao,
} from "./EstadoDaAtualizacao";
export { atualizadorDesktop, progressoDoCanal } from "./atualizadorDesktop";
export {
  mensagemDeAtualizacao,
  textoDeDescarga,
  textoDoEstado,
  percentagem,
  signatureFailedText,
  checkFailedText,
  installFailedText,
  restartFailedText,
} from "./textosDaAtualizacao";
export { useEstadoDaAtualizacao } from "./useEstadoDaAtualizacao";
export { BotaoAtualizar } from "./BotaoAtualizar";
export { AvisoDeAtualizacao } from "./AvisoDeAtualizacao";
export { SecaoDeAtualizacoes } from "./SecaoDeAtualizacoes";
