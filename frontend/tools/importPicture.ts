// The import picture of the web client: which folder imports which, read from every static import,
// re-export and import() of the source files (tests, test support, development pages and tools left
// out).
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import ts from 'typescript';

const LEFT_OUT_FOLDERS = new Set(['node_modules', 'dist', 'e2e', 'testing', 'dev', 'tools']);
const SOURCE_FILE = /\.tsx?$/;
const LEFT_OUT_FILE = /\.(test|bench)\.tsx?$|\.d\.ts$/;

function sourceFiles(folder: string): string[] {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) return LEFT_OUT_FOLDERS.has(name) ? [] : sourceFiles(path);
    return SOURCE_FILE.test(name) && !LEFT_OUT_FILE.test(name) ? [path] : [];
  });
}

function resolveImport(from: string, specifier: string): string | null {
  if (!specifier.startsWith('.')) return null;
  const base = resolve(dirname(from), specifier);
  const candidates = [base, `${base}.ts`, `${base}.tsx`, join(base, 'index.ts'), join(base, 'index.tsx')];
  return candidates.find((candidate) => existsSync(candidate) && statSync(candidate).isFile()) ?? null;
}

/** Every import between two source files under `root`, as paths relative to it ("/" between folders). */
export function fileImports(root: string): { from: string; to: string }[] {
  const toRelative = (path: string) => relative(root, path).split(sep).join('/');
  return sourceFiles(root).flatMap((file) =>
    ts
      .preProcessFile(readFileSync(file, 'utf8'), true, true)
      .importedFiles.map((imported) => resolveImport(file, imported.fileName))
      .filter((target): target is string => target !== null)
      .map((target) => ({ from: toRelative(file), to: toRelative(target) })),
  );
}

/**
 * The groups of sibling folders that import each other in a circle: for each folder, its child
 * folders are the nodes and an import from a file under one child to a file under another is an
 * edge. Parent and child may import each other (an entry point and its files); siblings may not.
 * The top level is left out, where subsystems may use each other's entry points both ways.
 */
export function siblingFolderCircles(imports: readonly { from: string; to: string }[]): string[][] {
  const edges = new Map<string, Set<string>>();
  for (const { from, to } of imports) {
    const fromParts = from.split('/').slice(0, -1);
    const toParts = to.split('/').slice(0, -1);
    let depth = 0;
    while (depth < fromParts.length && depth < toParts.length && fromParts[depth] === toParts[depth]) depth += 1;
    // Both must lie in distinct child folders of a common folder below the top level.
    if (depth === 0 || depth >= fromParts.length || depth >= toParts.length) continue;
    const source = fromParts.slice(0, depth + 1).join('/');
    const target = toParts.slice(0, depth + 1).join('/');
    if (!edges.has(source)) edges.set(source, new Set());
    edges.get(source)?.add(target);
  }
  return stronglyConnected(edges).filter((group) => group.length > 1);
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
