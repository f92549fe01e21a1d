import { ApiClient, type RequestOptions } from "./ApiClient";
import { clientHeaderName, desktopClientHeader } from "./clientHeader";
import { sessionExpiredText } from "./errors";

/** The desktop's service client: the bearer token and the client header on every request; a 401 signs out. */
export class DesktopApiClient extends ApiClient {
  override origemDoAquecimento = "desktop";
  readonly baseUrl: string;
  token: string;
  readonly onUnauthorized: () => void;

  constructor(baseUrl: string, token: string, onUnauthorized: () => void) {
    super();
    this.baseUrl = baseUrl;
    this.token = token;
    this.onUnauthorized = onUnauthorized;
  }

  setToken(token: string): void {
    this.token = token;
  }

  async request(path: string, init: RequestOptions = {}): Promise<Response> {
    // Weakest first: a caller's header of the same name replaces the client's.
    const headers = new Headers({ authorization: `Bearer ${this.token}`, [clientHeaderName]: desktopClientHeader });
    new Headers(init.headers).forEach((value, name) => headers.set(name, value));
    const options: RequestInit = { headers };
    if (init.method !== undefined) options.method = init.method;
    if (init.body !== undefined) options.body = init.body;
    if (init.cache !== undefined) options.cache = init.cache;
    if (init.signal !== undefined) options.signal = init.signal;
    const response = await fetch(this.baseUrl + path, options);
    if (response.status === 401) {
      this.onUnauthorized();
      response.body?.cancel().catch(() => undefined);
      throw new Error(sessionExpiredText);
    }
    return response;
  }
}
