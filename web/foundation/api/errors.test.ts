import { describe, expect, it } from "vitest";
import { codigoDeErro, erroDaResposta, ErroDoServidor, mensagemDeErro, userFacingMessage } from "./errors";

const exportText = "Esta conversa é demasiado longa para PDF. Exporta-a em Markdown ou JSON.";
const rateText = "Demasiados pedidos seguidos. Espera um pouco e tenta de novo.";
const noAnswer = "O servidor não respondeu. Tenta de novo.";

describe("mensagemDeErro", () => {
  it.each<[string, unknown, number, string]>([
    ["a text error, untrimmed", { error: "  Falhou.  " }, 400, "  Falhou.  "],
    [
      "an error object with a message wins over its code",
      { error: { message: "Sem acesso.", code: "rate_limited" } },
      403,
      "Sem acesso.",
    ],
    ["a blank text error falls through to the code", { error: "  ", code: "export_too_large" }, 400, exportText],
    [
      "a blank message falls through to the code in error",
      { error: { message: " ", code: "rate_limited" } },
      400,
      rateText,
    ],
    ["an unknown code falls through to the status", { code: "weird" }, 418, "HTTP 418"],
    ["a 500 with a message shows the message", { error: "Manutenção." }, 500, "Manutenção."],
    ["a 503 with an empty object", {}, 503, noAnswer],
    ["no body at all", undefined, 404, noAnswer],
    ["a JSON null", null, 400, noAnswer],
    ["a JSON number", 12, 400, noAnswer],
    ["a JSON text", "erro", 400, noAnswer],
    ["a JSON array falls through to the status", [], 400, "HTTP 400"],
    ["a 429 with an empty object", {}, 429, rateText],
    ["a 429 with an array", [1], 429, rateText],
    ["a 429 without a body", undefined, 429, noAnswer],
    ["a 418 with an empty object", {}, 418, "HTTP 418"],
    ["a known code beats a 500", { code: "rate_limited" }, 500, rateText],
    ["a non-text error and message are ignored", { error: { message: 7 } }, 409, "HTTP 409"],
    ["a code that is an inherited name is not a known code", { code: "toString" }, 400, "HTTP 400"],
  ])("%s", (_name, body, status, expected) => {
    expect(mensagemDeErro(body, status)).toBe(expected);
  });
});

describe("codigoDeErro", () => {
  it.each<[string, unknown, string | undefined]>([
    ["top-level code wins over the code in error", { code: "a", error: { code: "b" } }, "a"],
    ["the code in the error object", { error: { code: "b" } }, "b"],
    ["a non-text top-level code falls back to error.code", { code: 1, error: { code: "b" } }, "b"],
    ["an error that is a text carries no code", { error: "x" }, undefined],
    ["not an object", "code", undefined],
    ["null", null, undefined],
  ])("%s", (_name, body, expected) => {
    expect(codigoDeErro(body)).toBe(expected);
  });
});

describe("erroDaResposta", () => {
  it.each<[string, Response, string, string | undefined]>([
    ["a 503 with an HTML body", new Response("<html>down</html>", { status: 503 }), noAnswer, undefined],
    ["a 404 without a body", new Response(null, { status: 404 }), noAnswer, undefined],
    ["a 400 with a text body that is not JSON", new Response("Bad", { status: 400 }), noAnswer, undefined],
    [
      "a 400 with a blank error and a known code",
      Response.json({ error: " ", code: "export_too_large" }, { status: 400 }),
      exportText,
      "export_too_large",
    ],
    ["a 429 with an empty object", Response.json({}, { status: 429 }), rateText, undefined],
  ])("%s", async (_name, response, message, code) => {
    const error = await erroDaResposta(response);
    expect(error).toBeInstanceOf(ErroDoServidor);
    expect(error).toBeInstanceOf(Error);
    expect(error.name).toBe("ErroDoServidor");
    expect(error.message).toBe(message);
    expect(error.status).toBe(response.status);
    expect(error.code).toBe(code);
  });
});

describe("userFacingMessage", () => {
  it.each<[string, unknown, string]>([
    ["a lost connection never shows the engine's text", new TypeError("Failed to fetch"), "Tenta de novo."],
    ["a server error shows its message", new ErroDoServidor("Sem acesso.", 403), "Sem acesso."],
    ["a plain string from the shell", "Sessão inválida.", "Sessão inválida."],
    ["a blank message", new Error("   "), "Tenta de novo."],
    ["something that is not an error", { message: "x" }, "Tenta de novo."],
  ])("%s", (_name, error, expected) => {
    expect(userFacingMessage(error, "Tenta de novo.")).toBe(expected);
  });
});
