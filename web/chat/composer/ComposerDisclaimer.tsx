import { Lock } from "lucide-react";
import { serverConfig } from "../../foundation";

// The legal pages live on the service's public web site.
const legalLinks: ReadonlyArray<[string, string]> = [
  ["Termos", "/termos"],
  ["Privacidade", "/privacidade"],
  ["IA e imagens", "/ia"],
  ["Contacto", "/contacto"],
];

/** The short notice under the composer, with the legal links. */
export function ComposerDisclaimer() {
  const encrypted = typeof location !== "undefined" && location.protocol === "https:";
  return (
    <details className="vn-composer-disclaimer">
      <summary>
        {encrypted ? (
          <>
            <Lock size={11} aria-hidden="true" />
            {"Ligação encriptada · "}
          </>
        ) : null}
        A Vorn é uma IA e pode cometer erros
      </summary>
      <p>
        Confirma as informações importantes. A ligação ao serviço em HTTPS usa TLS; as mensagens são processadas no
        servidor e pelos fornecedores de IA necessários à resposta. Não é encriptação ponta a ponta.
      </p>
      <p>
        Uma resposta aceite pelo servidor pode continuar a ser gerada depois de fechares a app. Usa Parar para a
        interromper.
      </p>
      <nav aria-label="Informação legal">
        {legalLinks.map(([label, path]) => (
          <a key={path} href={serverConfig.serverUrl + path} target="_blank" rel="noopener noreferrer">
            {label}
          </a>
        ))}
      </nav>
    </details>
  );
}
