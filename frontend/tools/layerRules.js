// The lint rules that hold the web client's layers: the app composes; the subsystems reach the
// platform and each other only through an entry point (index.ts or contracts.ts), in one order
// (a subsystem imports the index.ts of one before it, and only the contracts.ts of one after it);
// the platform imports no subsystem and not the app, and the others reach it only through the entry
// points of its areas (platform/api, platform/cache, platform/ui, …). Static imports, re-exports and import() are
// all checked, an entry point names what it exports instead of passing on a whole module (files
// that import each other in a circle are the import picture's test, tools/importPicture.test.ts,
// which finds them in one pass over the import graph), nothing reachable from a contracts.ts
// imports an index.ts or runs code when it is imported, and product code never imports the test
// world (testing/, e2e/) or the development pages and benchmarks (dev/).
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createTypeScriptImportResolver } from 'eslint-import-resolver-typescript';
import importX from 'eslint-plugin-import-x';
import ts from 'typescript';

/** The subsystems in their order: each may build on those before it. */
export const SUBSYSTEMS = ['identity', 'chat', 'workspace', 'automations', 'agents', 'apps'];
const ENTRY_POINTS = ['./index.ts', './contracts.ts'];
/** The folders that ship: the app, the platform and the subsystems. */
export const PRODUCT_FOLDERS = ['app', 'platform', ...SUBSYSTEMS];
/** What only tests, tools and development pages may use. */
const TEST_WORLD = ['testing', 'e2e', 'dev'];

/** The web client's folder, which holds this one. */
const FRONTEND_ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '..');

/** The platform's areas: its folders that have an entry point (index.ts), in name order. */
export function platformAreas(root = FRONTEND_ROOT) {
  return readdirSync(join(root, 'platform'), { withFileTypes: true })
    .filter((entry) => entry.isDirectory() && existsSync(join(root, 'platform', entry.name, 'index.ts')))
    .map((entry) => entry.name)
    .sort();
}

/** The restricted zones, relative to the web client's folder. */
export function layerZones(root = FRONTEND_ROOT) {
  // The style sheets are files, which a development page may load too.
  const platformEntryPoints = [...platformAreas(root).map((area) => `./${area}/index.ts`), './styles'];
  const zones = [
    {
      target: 'platform',
      from: ['app', ...SUBSYSTEMS],
      message: 'The platform imports no subsystem and not the app.',
    },
    {
      target: 'app',
      from: 'platform',
      except: platformEntryPoints,
      message: 'The app reaches the platform through the entry points of its areas (platform/api, platform/ui, …).',
    },
  ];
  for (const [position, subsystem] of SUBSYSTEMS.entries()) {
    zones.push(
      { target: subsystem, from: 'app', message: 'A subsystem never imports the app, which composes it.' },
      {
        target: subsystem,
        from: 'platform',
        except: platformEntryPoints,
        message: 'Reach the platform through the entry points of its areas (platform/api, platform/ui, …).',
      },
      {
        target: 'app',
        from: subsystem,
        except: ENTRY_POINTS,
        message: `Reach ${subsystem} through its index.ts or contracts.ts.`,
      },
    );
    for (const [otherPosition, other] of SUBSYSTEMS.entries()) {
      if (other === subsystem) continue;
      zones.push(
        otherPosition < position
          ? { target: subsystem, from: other, except: ENTRY_POINTS, message: `Reach ${other} through its index.ts or contracts.ts.` }
          : {
              target: subsystem,
              from: other,
              except: ['./contracts.ts'],
              message: `${other} comes after ${subsystem}: reach it only through its contracts.ts, or through a slot the app fills.`,
            },
      );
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

/** The file a relative specifier names, or null (packages and what does not exist). */
function resolveImport(from, specifier) {
  if (!specifier.startsWith('.')) return null;
  const base = resolve(dirname(from), specifier);
  const candidates = [base, `${base}.ts`, `${base}.tsx`, join(base, 'index.ts'), join(base, 'index.tsx')];
  return candidates.find((candidate) => existsSync(candidate) && statSync(candidate).isFile()) ?? null;
}

/** What a file imports and which of its top-level statements run, read once per version of the file. */
const fileFacts = new Map();

function factsOf(file) {
  const version = statSync(file).mtimeMs;
  const known = fileFacts.get(file);
  if (known?.version === version) return known;
  const text = readFileSync(file, 'utf8');
  const imports = ts
    .preProcessFile(text, true, true)
    .importedFiles.map((imported) => resolveImport(file, imported.fileName))
    .filter((target) => target !== null);
  const source = ts.createSourceFile(file, text, ts.ScriptTarget.Latest, false, file.endsWith('.tsx') ? ts.ScriptKind.TSX : ts.ScriptKind.TS);
  const declares = (statement) =>
    ts.isImportDeclaration(statement) ||
    ts.isImportEqualsDeclaration(statement) ||
    ts.isExportDeclaration(statement) ||
    ts.isFunctionDeclaration(statement) ||
    ts.isClassDeclaration(statement) ||
    ts.isInterfaceDeclaration(statement) ||
    ts.isTypeAliasDeclaration(statement) ||
    ts.isEnumDeclaration(statement) ||
    ts.isModuleDeclaration(statement) ||
    ts.isVariableStatement(statement) ||
    ts.isEmptyStatement(statement);
  const runs = source.statements.filter((statement) => !declares(statement)).map((statement) => source.getLineAndCharacterOfPosition(statement.getStart(source)).line + 1);
  const facts = { version, imports, runs };
  fileFacts.set(file, facts);
  return facts;
}

/**
 * What a subsystem's contracts.ts must not reach: the faults among the files it reaches, each with
 * the chain of imports that leads there ("an index.ts" or "runs code").
 */
function contractsFaults(root, contracts) {
  const toRelative = (path) => relative(root, path).split(sep).join('/');
  const parents = new Map([[contracts, null]]);
  const queue = [contracts];
  const faults = [];
  while (queue.length > 0) {
    const file = queue.shift();
    const path = toRelative(file);
    const [top = '', name] = path.split('/');
    const chain = () => {
      const files = [];
      for (let at = file; at !== null; at = parents.get(at) ?? null) files.unshift(toRelative(at));
      return files.join(' → ');
    };
    if (SUBSYSTEMS.includes(top) && name === 'index.ts' && path.split('/').length === 2) {
      faults.push(`A contracts.ts reaches no index.ts, yet ${chain()}.`);
      continue;
    }
    // The platform is the ground every page starts on; the subsystems' files run nothing.
    if (SUBSYSTEMS.includes(top)) {
      const { runs } = factsOf(file);
      if (runs.length > 0) faults.push(`Nothing runs when a contracts.ts is imported, yet ${chain()} runs code at line ${String(runs[0])}.`);
    }
    if (top === 'platform') continue;
    for (const target of factsOf(file).imports) {
      if (parents.has(target)) continue;
      parents.set(target, file);
      queue.push(target);
    }
  }
  return faults;
}

/** The rule that keeps each subsystem's contracts.ts light: it reaches no index.ts and runs nothing. */
function contractsStayLight(root) {
  return {
    meta: { type: 'problem', docs: { description: 'A contracts.ts reaches no index.ts and nothing it reaches runs when imported.' }, schema: [] },
    create(context) {
      const file = context.filename;
      const path = relative(root, file).split(sep);
      if (path.length !== 2 || path[1] !== 'contracts.ts' || !SUBSYSTEMS.includes(path[0])) return {};
      return {
        Program(node) {
          for (const message of contractsFaults(root, file)) context.report({ node, message });
        },
      };
    },
  };
}

/** The configuration blocks of these rules for the TypeScript files under `root`. */
export function layerConfig(root) {
  return [
    {
      files: ['**/*.{ts,tsx}'],
      plugins: { 'import-x': importX, layers: { rules: { 'contracts-stay-light': contractsStayLight(root) } } },
      settings: {
        'import-x/extensions': ['.ts', '.tsx', '.js'],
        'import-x/parsers': { '@typescript-eslint/parser': ['.ts', '.tsx'] },
        'import-x/resolver-next': [createTypeScriptImportResolver({ project: join(root, 'tsconfig.json') })],
      },
      rules: {
        'import-x/no-restricted-paths': ['error', { basePath: root, zones: layerZones(root) }],
        'import-x/avoid-re-export-all': 'error',
        'layers/contracts-stay-light': 'error',
      },
    },
    {
      // Product files, their tests apart, also stay away from the test world.
      files: PRODUCT_FOLDERS.map((folder) => `${folder}/**/*.{ts,tsx}`),
      ignores: ['**/*.test.{ts,tsx}'],
      rules: {
        'import-x/no-restricted-paths': ['error', { basePath: root, zones: [...layerZones(root), ...testWorldZones()] }],
      },
    },
  ];
}
