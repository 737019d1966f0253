// Reading the text tables in tests: every leaf with its key path, and the arguments of a message.
import { IntlMessageFormat } from 'intl-messageformat';

/** Every leaf of a tree as [dot-joined key path, leaf]. */
export function leaves<Leaf = unknown>(tree: Readonly<Record<string, unknown>>, prefix = ''): [string, Leaf][] {
  return Object.entries(tree).flatMap(([key, value]): [string, Leaf][] =>
    typeof value === 'object' && value !== null ? leaves<Leaf>(value as Record<string, unknown>, `${prefix}${key}.`) : [[`${prefix}${key}`, value as Leaf]],
  );
}

/** The names of the arguments a message uses, plural and select arguments included, sorted. */
export function argumentNames(message: string, locale: string): string[] {
  const names = new Set<string>();
  const walk = (node: unknown): void => {
    if (Array.isArray(node)) {
      node.forEach(walk);
      return;
    }
    if (typeof node !== 'object' || node === null) return;
    const element = node as { value?: unknown; options?: Record<string, { value: unknown }>; children?: unknown };
    // Literals (type 0) and the plural "#" (type 7) carry no argument name.
    const type = (node as { type: number }).type;
    if (type !== 0 && type !== 7 && typeof element.value === 'string') names.add(element.value);
    if (element.options) Object.values(element.options).forEach((option) => walk(option.value));
    if (element.children) walk(element.children);
  };
  walk(new IntlMessageFormat(message, locale, undefined, { ignoreTag: true }).getAst());
  return [...names].sort();
}
