// Values fixed when the web client is built (vite.config.ts defines them).

declare const __QUARLENT_API_BASE__: string;
declare const __QUARLENT_DESKTOP_UPDATES_ENABLED__: boolean;
declare const __QUARLENT_BUILD_VERSION__: string;

/** The workspace server's API base as built in, for example "https://app.quarlent.example/api". */
export const API_BASE: string = __QUARLENT_API_BASE__;

/** Build switch for desktop updates. Nothing reads it: the update control shows inside the shell. */
export const DESKTOP_UPDATES_ENABLED: boolean = __QUARLENT_DESKTOP_UPDATES_ENABLED__;

/** The version of the program this client was built into, for example "0.1.0-beta.5". */
export const BUILD_VERSION: string = __QUARLENT_BUILD_VERSION__;
