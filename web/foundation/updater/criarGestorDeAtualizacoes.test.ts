import { describe, expect, it, vi } from "vitest";
import { criarGestorDeAtualizacoes } from "./criarGestorDeAtualizacoes";
import type {
  AtualizacaoEncontrada,
  BackendDeAtualizacao,
  EstadoDaAtualizacao,
  ProgressoDaAtualizacao,
} from "./EstadoDaAtualizacao";

type Deferred<T> = { promise: Promise<T>; resolve: (value: T) => void; reject: (reason: unknown) => void };

function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((ok, fail) => {
    resolve = ok;
    reject = fail;
  });
  return { promise, resolve, reject };
}

/** A found update whose installation the test drives: progress messages, then success or failure. */
function update(version: string, body = "") {
  let progress: ((message: ProgressoDaAtualizacao) => void) | undefined;
  const done = deferred<undefined>();
  const installs = vi.fn();
  const found: AtualizacaoEncontrada = {
    version,
    body,
    downloadAndInstall(onProgress) {
      installs();
      progress = onProgress;
      return done.promise;
    },
  };
  return { found, installs, send: (message: ProgressoDaAtualizacao) => progress?.(message), done };
}

/** A backend whose checks the test answers one by one. */
function backend(ativo = true) {
  const checks: Array<Deferred<AtualizacaoEncontrada | null>> = [];
  const fake: BackendDeAtualizacao & {
    checks: typeof checks;
    reiniciar: ReturnType<typeof vi.fn<() => Promise<void>>>;
  } = {
    checks,
    ativo: () => ativo,
    procurar: vi.fn(() => {
      const next = deferred<AtualizacaoEncontrada | null>();
      checks.push(next);
      return next.promise;
    }),
    reiniciar: vi.fn(() => Promise.resolve()),
  };
  return fake;
}

function phases(gestor: ReturnType<typeof criarGestorDeAtualizacoes>): EstadoDaAtualizacao[] {
  const seen: EstadoDaAtualizacao[] = [];
  gestor.subscrever(() => seen.push(gestor.estado()));
  return seen;
}

describe("update checks", () => {
  it("a visible check tells what it found, or that the running version is the newest", async () => {
    const fake = backend();
    const gestor = criarGestorDeAtualizacoes("0.5.8", fake);
    const seen = phases(gestor);
    const first = gestor.verificar();
    fake.checks[0]!.resolve(null);
    expect(await first).toEqual({ fase: "em-dia", versaoAtual: "0.5.8" });
    const second = gestor.verificar();
    fake.checks[1]!.resolve(update("0.6.0", "Novidades").found);
    expect(await second).toEqual({ fase: "disponivel", versao: "0.6.0", notas: "Novidades" });
    expect(seen.map((state) => state.fase)).toEqual(["a-verificar", "em-dia", "a-verificar", "disponivel"]);
  });

  it("leaves the release notes out when the feed gives none", async () => {
    const fake = backend();
    const gestor = criarGestorDeAtualizacoes("0.5.8", fake);
    const check = gestor.verificar({ silenciosa: true });
    fake.checks[0]!.resolve(update("0.6.0", "").found);
    expect(await check).toEqual({ fase: "disponivel", versao: "0.6.0" });
  });

  it("a silent check that finds nothing or fails puts the previous state back", async () => {
    const fake = backend();
    const gestor = criarGestorDeAtualizacoes("0.5.8", fake);
    const visible = gestor.verificar();
    fake.checks[0]!.resolve(update("0.6.0").found);
    await visible;
    const before = gestor.estado();
    const quietNothing = gestor.verificar({ silenciosa: true });
    expect(gestor.estado()).toEqual({ fase: "a-verificar", silenciosa: true });
    fake.checks[1]!.resolve(null);
    expect(await quietNothing).toBe(before);
    const quietFailure = gestor.verificar({ silenciosa: true });
    fake.checks[2]!.reject(new Error("offline"));
    expect(await quietFailure).toBe(before);
  });

  it.each([
    [
      "a network failure",
      new Error("error sending request"),
      "Não foi possível procurar atualizações. Verifica a ligação e tenta novamente.",
    ],
    [
      "a bad signature",
      new Error("Invalid Signature"),
      "A atualização não passou a verificação de assinatura e não foi instalada.",
    ],
    [
      "a minisign text",
      "MINISIGN: untrusted key",
      "A atualização não passou a verificação de assinatura e não foi instalada.",
    ],
    ["no reason", { code: 3 }, "Não foi possível procurar atualizações. Verifica a ligação e tenta novamente."],
  ])("a visible check that fails on %s sets the error", async (_name, reason, text) => {
    const fake = backend();
    const gestor = criarGestorDeAtualizacoes("0.5.8", fake);
    const check = gestor.verificar();
    fake.checks[0]!.reject(reason);
    expect(await check).toEqual({ fase: "erro", mensagem: text });
  });

  it("two checks in a row start one, and both get its result", async () => {
    const fake = backend();
    const gestor = criarGestorDeAtualizacoes("0.5.8", fake);
    const first = gestor.verificar({ silenciosa: true });
    const second = gestor.verificar();
    expect(second).toBe(first);
    fake.checks[0]!.resolve(update("0.6.0").found);
    expect(await second).toEqual({ fase: "disponivel", versao: "0.6.0" });
    expect(fake.procurar).toHaveBeenCalledTimes(1);
  });

  it("a listener that asks for a check while one starts joins it", async () => {
    const fake = backend();
    const gestor = criarGestorDeAtualizacoes("0.5.8", fake);
    const joined: Array<Promise<EstadoDaAtualizacao>> = [];
    gestor.subscrever(() => {
      if (gestor.estado().fase === "a-verificar") joined.push(gestor.verificar());
    });
    const check = gestor.verificar();
    expect(joined).toEqual([check]);
    fake.checks[0]!.resolve(null);
    await check;
    expect(fake.procurar).toHaveBeenCalledTimes(1);
  });

  it("outside the shell, and once installed, a check resolves at once without the feed", async () => {
    const outside = backend(false);
    const inactive = criarGestorDeAtualizacoes("0.5.8", outside);
    expect(await inactive.verificar()).toEqual({ fase: "inativa" });
    expect(await inactive.consultarEInstalar()).toEqual({ fase: "inativa" });
    expect(outside.procurar).not.toHaveBeenCalled();

    const fake = backend();
    const gestor = criarGestorDeAtualizacoes("0.5.8", fake);
    const check = gestor.verificar();
    const offered = update("0.6.0");
    fake.checks[0]!.resolve(offered.found);
    await check;
    const install = gestor.instalar();
    offered.done.resolve(undefined);
    expect(await install).toEqual({ fase: "pronta", versao: "0.6.0" });
    expect(await gestor.verificar()).toEqual({ fase: "pronta", versao: "0.6.0" });
    expect(await gestor.consultarEInstalar()).toEqual({ fase: "pronta", versao: "0.6.0" });
    expect(fake.procurar).toHaveBeenCalledTimes(1);
  });
});

describe("installing", () => {
  async function offering(version = "0.6.0") {
    const fake = backend();
    const gestor = criarGestorDeAtualizacoes("0.5.8", fake);
    const offered = update(version);
    const check = gestor.verificar();
    fake.checks[0]!.resolve(offered.found);
    await check;
    return { fake, gestor, offered };
  }

  it("follows the download, then the installation, to ready", async () => {
    const { gestor, offered } = await offering();
    const seen = phases(gestor);
    const install = gestor.instalar();
    offered.send({ tipo: "inicio", total: 1000 });
    offered.send({ tipo: "parte", tamanho: 400 });
    offered.send({ tipo: "parte", tamanho: 700 });
    offered.send({ tipo: "fim" });
    offered.done.resolve(undefined);
    await install;
    expect(seen).toEqual([
      { fase: "a-descarregar", versao: "0.6.0", recebido: 0 },
      { fase: "a-descarregar", versao: "0.6.0", recebido: 0, total: 1000 },
      { fase: "a-descarregar", versao: "0.6.0", recebido: 400, total: 1000 },
      { fase: "a-descarregar", versao: "0.6.0", recebido: 1100, total: 1000 },
      { fase: "a-instalar", versao: "0.6.0" },
      { fase: "pronta", versao: "0.6.0" },
    ]);
  });

  it("a download without a length carries no total", async () => {
    const { gestor, offered } = await offering();
    const install = gestor.instalar();
    offered.send({ tipo: "inicio" });
    offered.send({ tipo: "parte", tamanho: 10 });
    expect(gestor.estado()).toEqual({ fase: "a-descarregar", versao: "0.6.0", recebido: 10 });
    offered.done.resolve(undefined);
    await install;
  });

  it("a failed installation keeps the update, so it can be tried again; late progress changes nothing", async () => {
    const { gestor, offered } = await offering();
    const install = gestor.instalar();
    offered.done.reject(new Error("disk full"));
    expect(await install).toEqual({
      fase: "erro",
      mensagem: "Não foi possível instalar a atualização. Tenta novamente mais tarde.",
    });
    offered.send({ tipo: "parte", tamanho: 5 });
    expect(gestor.estado().fase).toBe("erro");
    void gestor.instalar();
    expect(offered.installs).toHaveBeenCalledTimes(2);
  });

  it("tells a package that fails its signature", async () => {
    const { gestor, offered } = await offering();
    const install = gestor.instalar();
    offered.done.reject("signature verification failed");
    expect(await install).toEqual({
      fase: "erro",
      mensagem: "A atualização não passou a verificação de assinatura e não foi instalada.",
    });
  });

  it("without a found update does nothing", async () => {
    const fake = backend();
    const gestor = criarGestorDeAtualizacoes("0.5.8", fake);
    expect(await gestor.instalar()).toEqual({ fase: "inativa" });
  });

  it("asked while a silent check runs, returns that check and installs nothing; asked again, installs", async () => {
    const fake = backend();
    const gestor = criarGestorDeAtualizacoes("0.5.8", fake);
    const offered = update("0.6.0");
    const check = gestor.verificar({ silenciosa: true });
    const early = gestor.instalar();
    expect(early).toBe(check);
    fake.checks[0]!.resolve(offered.found);
    expect(await early).toEqual({ fase: "disponivel", versao: "0.6.0" });
    expect(offered.installs).not.toHaveBeenCalled();
    void gestor.instalar();
    expect(offered.installs).toHaveBeenCalledTimes(1);
  });
});

describe("consultarEInstalar", () => {
  it("joins a silent check and installs what it finds", async () => {
    const fake = backend();
    const gestor = criarGestorDeAtualizacoes("0.5.8", fake);
    const offered = update("0.6.0");
    void gestor.verificar({ silenciosa: true });
    const both = gestor.consultarEInstalar();
    fake.checks[0]!.resolve(offered.found);
    await vi.waitFor(() => expect(offered.installs).toHaveBeenCalledTimes(1));
    offered.done.resolve(undefined);
    expect(await both).toEqual({ fase: "pronta", versao: "0.6.0" });
    expect(fake.procurar).toHaveBeenCalledTimes(1);
  });

  it("joining a silent check that finds nothing shows no up-to-date line", async () => {
    const fake = backend();
    const gestor = criarGestorDeAtualizacoes("0.5.8", fake);
    void gestor.verificar({ silenciosa: true });
    const both = gestor.consultarEInstalar();
    fake.checks[0]!.resolve(null);
    expect(await both).toEqual({ fase: "inativa" });
  });
});

describe("restarting", () => {
  it("asks the backend, and tells a failure", async () => {
    const fake = backend();
    const gestor = criarGestorDeAtualizacoes("0.5.8", fake);
    await gestor.reiniciar();
    expect(fake.reiniciar).toHaveBeenCalledTimes(1);
    expect(gestor.estado()).toEqual({ fase: "inativa" });
    fake.reiniciar.mockImplementationOnce(() => Promise.reject("restart failed"));
    await gestor.reiniciar();
    expect(gestor.estado()).toEqual({
      fase: "erro",
      mensagem: "Não foi possível reiniciar. Fecha e volta a abrir o VadiVari.",
    });
  });

  it("calls listeners in the order they subscribed, until they unsubscribe", async () => {
    const fake = backend();
    const gestor = criarGestorDeAtualizacoes("0.5.8", fake);
    const order: string[] = [];
    const stopFirst = gestor.subscrever(() => order.push("first"));
    gestor.subscrever(() => order.push("second"));
    const check = gestor.verificar();
    stopFirst();
    fake.checks[0]!.resolve(null);
    await check;
    expect(order).toEqual(["first", "second", "second"]);
  });
});
