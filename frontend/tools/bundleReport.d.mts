// Types of bundleReport.mjs, which runs as plain JavaScript after a build.
export interface ByteCount {
  plain: number;
  brotli: number;
}

export interface StartRouteSize {
  files: string[];
  js: ByteCount;
  css: ByteCount;
  /** The parts of the first paint that the start route does not hold. */
  missing: { name: string; marker: string }[];
}

export declare const BUDGET_BROTLI_JS: number;
export declare const START_ROUTE: string;
export declare function measureStartRoute(dist: string): StartRouteSize;
export declare function kb(bytes: number): string;
