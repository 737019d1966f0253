// Types of layerRules.js, which the lint configuration loads as plain JavaScript.
import type { Linter } from 'eslint';

export declare const SUBSYSTEMS: readonly string[];

export interface LayerZone {
  target: string;
  from: string | string[];
  except?: string[];
  message: string;
}

export declare function layerZones(root?: string): LayerZone[];
export declare function platformAreas(root?: string): string[];
export declare const PRODUCT_FOLDERS: readonly string[];
export declare function testWorldZones(): LayerZone[];
export declare function layerConfig(root: string): Linter.Config[];
