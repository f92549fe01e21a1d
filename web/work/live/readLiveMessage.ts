// A message of the live stream as the view can rely on it.

import type { LiveState } from "../records";

const DEFAULT_VW = 1280;
const DEFAULT_VH = 800;
const MAX_SIDE = 16384;

export interface LiveFrame {
  readonly jpeg: string;
  /** The image's size, when it is a believable one. */
  readonly w: number | null;
  readonly h: number | null;
  /** The page's viewport in CSS pixels. */
  readonly vw: number;
  readonly vh: number;
  readonly tapado: boolean;
}

export type ReadLiveMessage =
  | { readonly t: "estado"; readonly estado: LiveState }
  | { readonly t: "frame"; readonly frame: LiveFrame }
  | { readonly t: "aviso"; readonly mensagem: string }
  | { readonly t: "fim" };

function side(value: unknown): number | null {
  return typeof value === "number" && Number.isInteger(value) && value > 0 && value <= MAX_SIDE ? value : null;
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function readState(raw: unknown): LiveState {
  if (!isObject(raw)) return {};
  const state: { -readonly [K in keyof LiveState]: LiveState[K] } = {};
  if (typeof raw.controlador === "string") state.controlador = raw.controlador;
  if (typeof raw.ate === "number" && Number.isFinite(raw.ate)) state.ate = raw.ate;
  if (isObject(raw.pedido)) state.pedido = typeof raw.pedido.motivo === "string" ? { motivo: raw.pedido.motivo } : {};
  if (isObject(raw.sitePendente) && typeof raw.sitePendente.origem === "string") {
    state.sitePendente = { origem: raw.sitePendente.origem };
  }
  if (Array.isArray(raw.sessaoOferecida)) {
    state.sessaoOferecida = raw.sessaoOferecida.filter((origin): origin is string => typeof origin === "string");
  }
  if (typeof raw.pagina === "string") state.pagina = raw.pagina;
  return state;
}

/** A control state as the live view reads it; null for a value that is no state at all. */
export function readLiveState(raw: unknown): LiveState | null {
  return isObject(raw) ? readState(raw) : null;
}

/** Null for anything that is no known message; a frame needs its image, sizes out of range are dropped. */
export function readLiveMessage(raw: unknown): ReadLiveMessage | null {
  if (!isObject(raw)) return null;
  switch (raw.t) {
    case "estado":
      return { t: "estado", estado: readState(raw.estado) };
    case "frame":
      if (typeof raw.jpeg !== "string" || raw.jpeg === "") return null;
      return {
        t: "frame",
        frame: {
          jpeg: raw.jpeg,
          w: side(raw.w),
          h: side(raw.h),
          vw: side(raw.vw) ?? DEFAULT_VW,
          vh: side(raw.vh) ?? DEFAULT_VH,
          tapado: raw.tapado === true,
        },
      };
    case "aviso":
      return typeof raw.mensagem === "string" ? { t: "aviso", mensagem: raw.mensagem } : null;
    case "fim":
      return { t: "fim" };
    default:
      return null;
  }
}
