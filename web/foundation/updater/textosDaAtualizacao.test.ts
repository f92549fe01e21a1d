import { describe, expect, it } from "vitest";
import type { EstadoDaAtualizacao } from "./EstadoDaAtualizacao";
import { mensagemDeAtualizacao, textoDeDescarga, textoDoEstado } from "./textosDaAtualizacao";

const signature = "A atualização não passou a verificação de assinatura e não foi instalada.";

describe("mensagemDeAtualizacao", () => {
  it.each([
    [new Error("Signature mismatch"), "verificar", signature],
    [new Error("bad MINISIGN key id"), "instalar", signature],
    ["the SIGNATURE is invalid", "instalar", signature],
    [{ message: "minisign: no trusted comment" }, "verificar", signature],
    [
      new Error("timeout"),
      "verificar",
      "Não foi possível procurar atualizações. Verifica a ligação e tenta novamente.",
    ],
    [new Error("timeout"), "instalar", "Não foi possível instalar a atualização. Tenta novamente mais tarde."],
    [42, "instalar", "Não foi possível instalar a atualização. Tenta novamente mais tarde."],
    [null, "verificar", "Não foi possível procurar atualizações. Verifica a ligação e tenta novamente."],
  ] as const)("words %j on %s", (error, operation, text) => {
    expect(mensagemDeAtualizacao(error, operation)).toBe(text);
  });
});

describe("textoDeDescarga", () => {
  it.each([
    [{ versao: "0.6.0", recebido: 10 }, "A descarregar a versão 0.6.0…"],
    [{ versao: "0.6.0", recebido: 0, total: 0 }, "A descarregar a versão 0.6.0…"],
    [{ versao: "0.6.0", recebido: 333, total: 1000 }, "A descarregar a versão 0.6.0… 33 %"],
    [{ versao: "0.6.0", recebido: 999, total: 1000 }, "A descarregar a versão 0.6.0… 99 %"],
    [{ versao: "0.6.0", recebido: 1500, total: 1000 }, "A descarregar a versão 0.6.0… 100 %"],
  ])("for %j", (state, text) => {
    expect(textoDeDescarga(state)).toBe(text);
  });
});

describe("textoDoEstado", () => {
  it.each<[EstadoDaAtualizacao, boolean, string | null]>([
    [{ fase: "inativa" }, false, null],
    [{ fase: "a-verificar", silenciosa: true }, false, null],
    [{ fase: "a-verificar", silenciosa: false }, false, "A procurar atualizações…"],
    [{ fase: "em-dia", versaoAtual: "0.5.8" }, false, "Tens a versão mais recente (0.5.8)."],
    [{ fase: "disponivel", versao: "0.6.0" }, false, "Há uma versão nova: 0.6.0."],
    [{ fase: "a-descarregar", versao: "0.6.0", recebido: 5, total: 10 }, false, "A descarregar a versão 0.6.0… 50 %"],
    [{ fase: "a-instalar", versao: "0.6.0" }, false, "A instalar…"],
    [{ fase: "a-instalar", versao: "0.6.0" }, true, "A instalar… A app fecha e volta a abrir sozinha."],
    [{ fase: "pronta", versao: "0.6.0" }, false, "A versão 0.6.0 está instalada. Reinicia o VadiVari para a usar."],
    [{ fase: "erro", mensagem: "Falhou." }, false, "Falhou."],
  ])("for %j (Windows: %s)", (state, windows, text) => {
    expect(textoDoEstado(state, windows)).toBe(text);
  });
});
