declare const __VADIVARI_SERVICE_URL__: string;
