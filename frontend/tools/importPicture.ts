// The import picture of the web client: which folder imports which, read from every static import,
// type import, re-export and import() of the source files (tests, test support, development pages
// and tools left out, but for the circles between files, which no file may close).
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import ts from 'typescript';

const NEVER_READ_FOLDERS = new Set(['node_modules', 'dist', 'layerFixtures']);
const LEFT_OUT_FOLDERS = new Set([...NEVER_READ_FOLDERS, 'e2e', 'testing', 'dev', 'tools']);
const SOURCE_FILE = /\.tsx?$/;
const LEFT_OUT_FILE = /\.(test|bench)\.tsx?$|\.d\.ts$/;

/**
 * The source files under `folder`: the product's own ("product"), with their tests ("tests"), or
 * every file of the web client, test world, development pages and tools included ("all").
 */
function sourceFiles(folder: string, scope: 'product' | 'tests' | 'all' = 'product'): string[] {
  const leftOutFolders = scope === 'all' ? NEVER_READ_FOLDERS : LEFT_OUT_FOLDERS;
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) return leftOutFolders.has(name) ? [] : sourceFiles(path, scope);
    const isLeftOut = scope === 'product' ? LEFT_OUT_FILE.test(name) : name.endsWith('.d.ts');
    return SOURCE_FILE.test(name) && !isLeftOut ? [path] : [];
  });
}

function resolveImport(from: string, specifier: string): string | null {
  if (!specifier.startsWith('.')) return null;
  const base = resolve(dirname(from), specifier);
  const candidates = [base, `${base}.ts`, `${base}.tsx`, join(base, 'index.ts'), join(base, 'index.tsx')];
  return candidates.find((candidate) => existsSync(candidate) && statSync(candidate).isFile()) ?? null;
}

/**
 * Every import between two source files under `root`, as paths relative to it ("/" between
 * folders): of the product's files, or with `scope` "all" of every file (tests, test world,
 * development pages and tools too).
 */
export function fileImports(root: string, scope: 'product' | 'all' = 'product'): { from: string; to: string }[] {
  const toRelative = (path: string) => relative(root, path).split(sep).join('/');
  return sourceFiles(root, scope).flatMap((file) =>
    ts
      .preProcessFile(readFileSync(file, 'utf8'), true, true)
      .importedFiles.map((imported) => resolveImport(file, imported.fileName))
      .filter((target): target is string => target !== null)
      .map((target) => ({ from: toRelative(file), to: toRelative(target) })),
  );
}

/** A top-level folder's contracts.ts: the one road a subsystem has to a later one. */
const TOP_CONTRACTS = /^[^/]+\/contracts\.ts$/;

/**
 * The groups of sibling folders that import each other in a circle: for each folder (the top one
 * too), its child folders are the nodes and an import from a file under one child to a file under
 * another is an edge. Parent and child may import each other (an entry point and its files);
 * siblings may not. An import of a top folder's contracts.ts is no edge: it is how a subsystem
 * reaches a later one, and nothing it reaches imports back (the lint sees to that).
 */
export function siblingFolderCircles(imports: readonly { from: string; to: string }[]): string[][] {
  const edges = new Map<string, Set<string>>();
  for (const { from, to } of imports) {
    const fromParts = from.split('/').slice(0, -1);
    const toParts = to.split('/').slice(0, -1);
    let depth = 0;
    while (depth < fromParts.length && depth < toParts.length && fromParts[depth] === toParts[depth]) depth += 1;
    // Both must lie in distinct child folders of a common folder.
    if (depth >= fromParts.length || depth >= toParts.length) continue;
    if (depth === 0 && TOP_CONTRACTS.test(to)) continue;
    const source = fromParts.slice(0, depth + 1).join('/');
    const target = toParts.slice(0, depth + 1).join('/');
    if (!edges.has(source)) edges.set(source, new Set());
    edges.get(source)?.add(target);
  }
  return stronglyConnected(edges).filter((group) => group.length > 1);
}

/**
 * The groups of files that import each other in a circle, directly or through others (a type
 * import or an import() counts): each group's files sorted, and a file that imports itself alone.
 */
export function fileCircles(imports: readonly { from: string; to: string }[]): string[][] {
  const edges = new Map<string, Set<string>>();
  for (const { from, to } of imports) {
    if (!edges.has(from)) edges.set(from, new Set());
    edges.get(from)?.add(to);
  }
  return stronglyConnected(edges)
    .filter((group) => group.length > 1 || (group[0] !== undefined && edges.get(group[0])?.has(group[0]) === true))
    .sort((first, second) => (first[0] ?? '').localeCompare(second[0] ?? ''));
}

/** The layers that import a layer above them: platform → app or a subsystem, a subsystem → app. */
export function upwardImports(imports: readonly { from: string; to: string }[], subsystems: readonly string[]): string[] {
  const layerOf = (path: string): number => {
    const top = path.split('/')[0] ?? '';
    if (top === 'app') return 2;
    if (subsystems.includes(top)) return 1;
    return top === 'platform' ? 0 : -1;
  };
  return imports
    .filter(({ from, to }) => layerOf(from) >= 0 && layerOf(to) > layerOf(from))
    .map(({ from, to }) => `${from} → ${to}`);
}

/**
 * The imports against the order of the subsystems: a subsystem reaches one before it through its
 * index.ts or contracts.ts, one after it only through its contracts.ts, and the app reaches the
 * subsystems through their entry points.
 */
export function orderBreaches(imports: readonly { from: string; to: string }[], subsystems: readonly string[]): string[] {
  return imports
    .filter(({ from, to }) => {
      const fromTop = from.split('/')[0] ?? '';
      const [toTop = '', ...rest] = to.split('/');
      if (fromTop === toTop || !subsystems.includes(toTop)) return false;
      const entry = rest.join('/');
      if (fromTop === 'app') return entry !== 'index.ts' && entry !== 'contracts.ts';
      const fromPosition = subsystems.indexOf(fromTop);
      if (fromPosition < 0) return false;
      return subsystems.indexOf(toTop) < fromPosition ? entry !== 'index.ts' && entry !== 'contracts.ts' : entry !== 'contracts.ts';
    })
    .map(({ from, to }) => `${from} → ${to}`);
}

function stronglyConnected(edges: ReadonlyMap<string, ReadonlySet<string>>): string[][] {
  let next = 0;
  const index = new Map<string, number>();
  const low = new Map<string, number>();
  const stack: string[] = [];
  const onStack = new Set<string>();
  const groups: string[][] = [];
  const visit = (node: string): void => {
    index.set(node, next);
    low.set(node, next);
    next += 1;
    stack.push(node);
    onStack.add(node);
    for (const target of edges.get(node) ?? []) {
      if (!index.has(target)) {
        visit(target);
        low.set(node, Math.min(low.get(node) ?? 0, low.get(target) ?? 0));
      } else if (onStack.has(target)) {
        low.set(node, Math.min(low.get(node) ?? 0, index.get(target) ?? 0));
      }
    }
    if (low.get(node) !== index.get(node)) return;
    const group: string[] = [];
    for (let member = stack.pop(); member !== undefined; member = stack.pop()) {
      onStack.delete(member);
      group.push(member);
      if (member === node) break;
    }
    groups.push(group.sort());
  };
  for (const node of edges.keys()) if (!index.has(node)) visit(node);
  return groups;
}

/** The names a file imports (or passes on) from a specifier; "*" for all of them. */
function importedNames(source: ts.SourceFile): { specifier: string; names: string[] }[] {
  const found: { specifier: string; names: string[] }[] = [];
  const visit = (node: ts.Node): void => {
    if (ts.isImportDeclaration(node) && ts.isStringLiteral(node.moduleSpecifier)) {
      const bindings = node.importClause?.namedBindings;
      const names = bindings === undefined ? [] : ts.isNamedImports(bindings) ? bindings.elements.map((element) => (element.propertyName ?? element.name).text) : ['*'];
      found.push({ specifier: node.moduleSpecifier.text, names });
    } else if (ts.isExportDeclaration(node) && node.moduleSpecifier !== undefined && ts.isStringLiteral(node.moduleSpecifier)) {
      const clause = node.exportClause;
      const names = clause !== undefined && ts.isNamedExports(clause) ? clause.elements.map((element) => (element.propertyName ?? element.name).text) : ['*'];
      found.push({ specifier: node.moduleSpecifier.text, names });
    } else if (ts.isCallExpression(node) && node.expression.kind === ts.SyntaxKind.ImportKeyword) {
      const [argument] = node.arguments;
      if (argument !== undefined && ts.isStringLiteral(argument)) {
        // "const { a, b } = await import(…)" names what it takes, "const module = await import(…)"
        // what the file reads of "module."; any other use may take all.
        const holder = ts.isAwaitExpression(node.parent) ? node.parent.parent : node.parent;
        let names = ['*'];
        if (ts.isVariableDeclaration(holder) && ts.isObjectBindingPattern(holder.name)) {
          names = holder.name.elements.map((element) => ((element.propertyName ?? element.name) as ts.Identifier).text);
        } else if (ts.isVariableDeclaration(holder) && ts.isIdentifier(holder.name)) {
          names = [...source.text.matchAll(new RegExp(`\\b${holder.name.text}\\.([A-Za-z_$][\\w$]*)`, 'g'))].map((match) => match[1] ?? '');
        }
        found.push({ specifier: argument.text, names });
      }
    }
    ts.forEachChild(node, visit);
  };
  visit(source);
  return found;
}

/**
 * The names each entry point exports that no file outside its own top folder imports (tests of
 * the product folders included; the test world, development pages and tools left out): an entry
 * point lists what the others use, and nothing else.
 */
export function unusedEntryPointNames(root: string, entryPoints: readonly string[]): string[] {
  const toRelative = (path: string) => relative(root, path).split(sep).join('/');
  const used = new Map(entryPoints.map((entry) => [entry, new Set<string>()]));
  for (const file of sourceFiles(root, 'tests')) {
    const top = toRelative(file).split('/')[0];
    const source = ts.createSourceFile(file, readFileSync(file, 'utf8'), ts.ScriptTarget.Latest, true);
    for (const { specifier, names } of importedNames(source)) {
      const target = resolveImport(file, specifier);
      const entry = target === null ? undefined : used.get(toRelative(target));
      if (entry === undefined || target === null || toRelative(target).split('/')[0] === top) continue;
      for (const name of names) entry.add(name);
    }
  }
  return entryPoints.flatMap((entry) => {
    const names = used.get(entry) ?? new Set();
    if (names.has('*')) return [];
    const source = ts.createSourceFile(entry, readFileSync(join(root, entry), 'utf8'), ts.ScriptTarget.Latest, true);
    return source.statements.flatMap((statement) =>
      ts.isExportDeclaration(statement) && statement.exportClause !== undefined && ts.isNamedExports(statement.exportClause)
        ? statement.exportClause.elements.map((element) => element.name.text).filter((name) => !names.has(name)).map((name) => `${entry}: ${name}`)
        : [],
    );
  });
}
