/** The service base URL, fixed at build time (an origin without a trailing slash). */
export const serverConfig: { readonly serverUrl: string } = Object.freeze({
  serverUrl: __VADIVARI_SERVICE_URL__.replace(/\/+$/, ""),
});
