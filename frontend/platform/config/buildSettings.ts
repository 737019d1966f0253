// Values fixed when the web client is built (vite.config.ts defines them).

declare const __QUARLENT_API_BASE__: string;
declare const __QUARLENT_DESKTOP_UPDATES_ENABLED__: boolean;

/** The workspace server's API base as built in, for example "https://app.quarlent.example/api". */
export const API_BASE: string = __QUARLENT_API_BASE__;

/** Build switch for desktop updates. Nothing reads it: the update control shows inside the shell. */
export const DESKTOP_UPDATES_ENABLED: boolean = __QUARLENT_DESKTOP_UPDATES_ENABLED__;
