// Compiles the interface texts at build time. Each language's tables (platform/i18n/texts/<language>)
// reach the page as the module "virtual:ui-texts/<language>", in which every ICU message is already
// a plain string (no arguments) or a function of its values over the helpers of
// platform/i18n/compiledTexts.ts; the page then carries no message parser and parses nothing. A
// message that is not valid ICU, or uses a form the helpers do not format, fails the build.
//
// English is split by namespace ("virtual:ui-texts/en/<namespace>"). The page's text instance holds
// the namespaces every page needs (ALWAYS_PRESENT_NAMESPACES) from its start; each other English
// namespace comes with the code that uses it: a module that names the namespace (in `useTexts`,
// `fixedTexts` or a "<namespace>:" key) gets an import of "virtual:ui-texts/uses/<namespace>", which
// adds the namespace to the instance when it is evaluated. The bundler puts the texts in the same
// load as that code, and they are in before any of its views draws; the start of the page carries
// only the namespaces its own code names.
import { TYPE, parse, type MessageFormatElement } from '@formatjs/icu-messageformat-parser';
import { createJiti } from 'jiti';
import { readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Plugin } from 'vite';

export const UI_TEXTS_MODULE_PREFIX = 'virtual:ui-texts/';
const RESOLVED_PREFIX = `\0${UI_TEXTS_MODULE_PREFIX}`;
const USES_PREFIX = 'uses/';
const ENGLISH_NAMESPACE_PREFIX = 'en/';
const LANGUAGES = ['en', 'es', 'pt', 'it'] as const;
/** The English namespaces in the text instance from the page's start: the default one and the error texts. */
export const ALWAYS_PRESENT_NAMESPACES: readonly string[] = ['common', 'errors'];

const frontendRoot = join(dirname(fileURLToPath(import.meta.url)), '..');
const I18N_FOLDER = join(frontendRoot, 'platform', 'i18n');
const TEXTS_FOLDER = join(I18N_FOLDER, 'texts');
const HELPERS_MODULE = join(I18N_FOLDER, 'compiledTexts.ts');
const INSTANCE_MODULE = join(I18N_FOLDER, 'i18n.ts');

interface SourceTree {
  readonly [key: string]: string | SourceTree;
}

const quote = (text: string) => JSON.stringify(text);

/**
 * The JavaScript expression of the elements' text. `values` and `locale` name the function's
 * parameters; `pound` is the expression "#" stands for (the innermost plural's value), or null
 * outside a plural and inside a select, where "#" shows nothing.
 */
function elementsExpression(elements: readonly MessageFormatElement[], pound: string | null, depth: number, where: string): string {
  const parts = elements.map((element): string => {
    switch (element.type) {
      case TYPE.literal:
        return quote(element.value);
      case TYPE.pound:
        return pound === null ? '""' : `f(l,${pound})`;
      case TYPE.argument:
        return `a(v,${quote(element.value)})`;
      case TYPE.number:
        if (element.style) throw new Error(`${where}: a number argument with a style is not supported`);
        return `n(v,${quote(element.value)},l)`;
      case TYPE.plural: {
        const parameter = `p${String(depth)}`;
        const cases = Object.entries(element.options).map(
          ([key, option]) => `${quote(key)}:(${parameter})=>${elementsExpression(option.value, parameter, depth + 1, where)}`,
        );
        const ordinal = element.pluralType === 'ordinal';
        return `p(v,${quote(element.value)},l,${String(element.offset)},${String(ordinal)},{${cases.join(',')}})`;
      }
      case TYPE.select: {
        const cases = Object.entries(element.options).map(
          ([key, option]) => `${quote(key)}:()=>${elementsExpression(option.value, null, depth, where)}`,
        );
        return `s(v,${quote(element.value)},{${cases.join(',')}})`;
      }
      case TYPE.date:
      case TYPE.time:
      case TYPE.tag:
        throw new Error(`${where}: dates, times and tags are not supported in interface texts`);
      default: {
        const unexpected: never = element;
        throw new Error(`${where}: unexpected message element ${JSON.stringify(unexpected)}`);
      }
    }
  });
  return parts.length === 0 ? '""' : parts.join('+');
}

/**
 * The JavaScript expression of one compiled message: a string literal when the message has no
 * arguments, else a call of `m` (the helpers' `message`) with its source and function.
 */
export function compileMessage(source: string, where = 'message'): string {
  let elements: MessageFormatElement[];
  try {
    // As the tables were always formatted: tags are text, and every plural and select has "other".
    elements = parse(source, { ignoreTag: true, requiresOtherClause: true });
  } catch (error) {
    throw new Error(`${where} is not a valid ICU message: ${String(error)}`, { cause: error });
  }
  if (elements.every((element) => element.type === TYPE.literal)) return quote(elements.map((element) => element.value).join(''));
  return `m(${quote(source)},(v,l)=>${elementsExpression(elements, null, 0, where)})`;
}

function treeExpression(tree: SourceTree, where: string): string {
  const entries = Object.entries(tree).map(([key, value]) => {
    const path = `${where}.${key}`;
    return `${quote(key)}:${typeof value === 'string' ? compileMessage(value, path) : treeExpression(value, path)}`;
  });
  return `{\n${entries.join(',\n')}\n}`;
}

/** The module of a language's compiled tables, importing the helpers from `helpersModule`. */
export function compiledTextsModule(tables: SourceTree, language: string, helpersModule: string = HELPERS_MODULE): string {
  return [
    `import { message as m, argument as a, numberArgument as n, formatNumber as f, plural as p, select as s } from ${quote(helpersModule)};`,
    `export const texts = ${treeExpression(tables, language)};`,
    '',
  ].join('\n');
}

/** The module of one English namespace's compiled texts. */
function compiledNamespaceModule(tree: SourceTree, namespace: string): string {
  return [
    `import { message as m, argument as a, numberArgument as n, formatNumber as f, plural as p, select as s } from ${quote(HELPERS_MODULE)};`,
    `export const texts = ${treeExpression(tree, `en.${namespace}`)};`,
    '',
  ].join('\n');
}

/** The whole English tables, gathered from the namespace modules (tests and the language loader read them). */
function englishTablesModule(namespaces: readonly string[]): string {
  return [
    ...namespaces.map((namespace, index) => `import { texts as n${String(index)} } from ${quote(`${UI_TEXTS_MODULE_PREFIX}${ENGLISH_NAMESPACE_PREFIX}${namespace}`)};`),
    `export const texts = { ${namespaces.map((namespace, index) => `${quote(namespace)}: n${String(index)}`).join(', ')} };`,
    '',
  ].join('\n');
}

/** The module that adds an English namespace to the page's text instance when it is evaluated. */
function usesNamespaceModule(namespace: string): string {
  return [
    `import { addCompiledTexts } from ${quote(INSTANCE_MODULE)};`,
    `import { texts } from ${quote(`${UI_TEXTS_MODULE_PREFIX}${ENGLISH_NAMESPACE_PREFIX}${namespace}`)};`,
    `addCompiledTexts("en", ${quote(namespace)}, texts);`,
    '',
  ].join('\n');
}

/**
 * The English namespaces, other than those always present, whose texts the code reads: it names
 * the namespace in `useTexts`, `fixedTexts`, `useTranslation` or an `ns` option, or starts a key
 * with "<namespace>:". Texts are reached in no other way; naming one too many only brings its
 * texts along early.
 */
export function namespacesNamedIn(code: string, namespaces: readonly string[]): string[] {
  return namespaces.filter((namespace) => {
    if (ALWAYS_PRESENT_NAMESPACES.includes(namespace)) return false;
    const name = `['"\`]${namespace}['"\`]`;
    return new RegExp(`\\b(?:useTexts|fixedTexts|useTranslation)\\(\\s*${name}|\\bns:\\s*${name}|['"\`]${namespace}:`).test(code);
  });
}

export function uiTextsPlugin(): Plugin {
  // Read afresh each time, so that an edited table shows in the development server.
  const readTables = async (language: string) => {
    const folder = join(TEXTS_FOLDER, language);
    const jiti = createJiti(import.meta.url, { moduleCache: false, fsCache: false });
    const tables = await jiti.import<Record<string, Record<string, SourceTree>>>(join(folder, 'index.ts'));
    const languageTables = tables[language];
    if (!languageTables) throw new Error(`${folder}/index.ts exports no "${language}" tables`);
    return { folder, tables: languageTables };
  };
  let englishNamespaces: Promise<string[]> | null = null;
  return {
    name: 'quarlent-ui-texts',
    buildStart() {
      englishNamespaces = null;
    },
    resolveId(id) {
      return id.startsWith(UI_TEXTS_MODULE_PREFIX) ? `\0${id}` : null;
    },
    async load(id) {
      if (!id.startsWith(RESOLVED_PREFIX)) return null;
      const name = id.slice(RESOLVED_PREFIX.length);
      if (name.startsWith(USES_PREFIX)) return usesNamespaceModule(name.slice(USES_PREFIX.length));
      const [language = '', namespace] = name.split('/');
      if (!(LANGUAGES as readonly string[]).includes(language)) throw new Error(`No interface texts for "${language}"`);
      const { folder, tables } = await readTables(language);
      for (const file of readdirSync(folder)) this.addWatchFile(join(folder, file));
      if (language !== 'en') return compiledTextsModule(tables, language);
      if (namespace === undefined) return englishTablesModule(Object.keys(tables));
      const tree = tables[namespace];
      if (!tree) throw new Error(`No English interface texts in the namespace "${namespace}"`);
      return compiledNamespaceModule(tree, namespace);
    },
    async transform(code, id) {
      if (id.startsWith('\0') || id.includes('/node_modules/') || !/\.[cm]?[jt]sx?(?:\?|$)/.test(id)) return null;
      // The tables and the instance name every namespace and bring none.
      if (id.startsWith(TEXTS_FOLDER) || id.startsWith(INSTANCE_MODULE)) return null;
      englishNamespaces ??= readTables('en').then(({ tables }) => Object.keys(tables));
      const named = namespacesNamedIn(code, await englishNamespaces);
      if (named.length === 0) return null;
      // On the first line, so that every other line keeps its number.
      const imports = named.map((namespace) => `import ${quote(`${UI_TEXTS_MODULE_PREFIX}${USES_PREFIX}${namespace}`)};`).join('');
      return { code: imports + code, map: null };
    },
  };
}
