// The lint rules that hold the web client's layers: the app composes; the subsystems reach the
// platform and each other only through an entry point (index.ts or contracts.ts); the platform
// imports no subsystem and not the app. Static imports, re-exports and import() are all checked,
// files may not import each other in a circle (type imports included), an entry point names what
// it exports instead of passing on a whole module, and product code never imports the test world
// (testing/, e2e/) or the development pages and benchmarks (dev/).
import { join } from 'node:path';
import { createTypeScriptImportResolver } from 'eslint-import-resolver-typescript';
import importX from 'eslint-plugin-import-x';

export const SUBSYSTEMS = ['identity', 'chat', 'workspace', 'automations', 'apps', 'agents'];
const ENTRY_POINTS = ['./index.ts', './contracts.ts'];
/** The folders that ship: the app, the platform and the subsystems. */
export const PRODUCT_FOLDERS = ['app', 'platform', ...SUBSYSTEMS];
/** What only tests, tools and development pages may use. */
const TEST_WORLD = ['testing', 'e2e', 'dev'];

/** The restricted zones, relative to the web client's folder. */
export function layerZones() {
  const zones = [
    {
      target: 'platform',
      from: ['app', ...SUBSYSTEMS],
      message: 'The platform imports no subsystem and not the app.',
    },
    {
      target: 'app',
      from: 'platform',
      except: ['./index.ts', './styles'],
      message: 'The app reaches the platform through its index.ts.',
    },
  ];
  for (const subsystem of SUBSYSTEMS) {
    zones.push(
      { target: subsystem, from: 'app', message: 'A subsystem never imports the app, which composes it.' },
      // The style sheets are files, which a development page of a subsystem may load too.
      { target: subsystem, from: 'platform', except: ['./index.ts', './styles'], message: 'Reach the platform through its index.ts.' },
      {
        target: 'app',
        from: subsystem,
        except: ENTRY_POINTS,
        message: `Reach ${subsystem} through its index.ts or contracts.ts.`,
      },
    );
    for (const other of SUBSYSTEMS) {
      if (other === subsystem) continue;
      zones.push({
        target: subsystem,
        from: other,
        except: ENTRY_POINTS,
        message: `Reach ${other} through its index.ts or contracts.ts.`,
      });
    }
  }
  return zones;
}

/** The zones that keep product code (tests apart) away from the test world. */
export function testWorldZones() {
  return PRODUCT_FOLDERS.map((folder) => ({
    target: folder,
    from: TEST_WORLD,
    message: 'Product code never imports testing/, e2e/ or dev/; only tests, tools and development pages do.',
  }));
}

/** The configuration blocks of these rules for the TypeScript files under `root`. */
export function layerConfig(root) {
  return [
    {
      files: ['**/*.{ts,tsx}'],
      plugins: { 'import-x': importX },
      settings: {
        // The cycle check reads the imported files with the TypeScript parser.
        'import-x/extensions': ['.ts', '.tsx', '.js'],
        'import-x/parsers': { '@typescript-eslint/parser': ['.ts', '.tsx'] },
        'import-x/resolver-next': [createTypeScriptImportResolver({ project: join(root, 'tsconfig.json') })],
      },
      rules: {
        'import-x/no-restricted-paths': ['error', { basePath: root, zones: layerZones() }],
        'import-x/no-cycle': ['error', { includeTypes: true, ignoreExternal: true }],
        'import-x/avoid-re-export-all': 'error',
      },
    },
    {
      // Product files, their tests apart, also stay away from the test world.
      files: PRODUCT_FOLDERS.map((folder) => `${folder}/**/*.{ts,tsx}`),
      ignores: ['**/*.test.{ts,tsx}'],
      rules: {
        'import-x/no-restricted-paths': ['error', { basePath: root, zones: [...layerZones(), ...testWorldZones()] }],
      },
    },
  ];
}
