// The read-only code viewer: the code highlighted for its language (plain until the highlighter,
// loaded on demand, answers), with line numbers, a local light or dark theme and a copy button.
import { useEffect, useState } from 'react';
import type { Root } from 'hast';
import { toJsxRuntime } from 'hast-util-to-jsx-runtime';
import { Fragment, jsx, jsxs } from 'react/jsx-runtime';
import { Copy, LoaderCircle, Moon, Sun } from 'lucide-react';
import { useShownTheme, type ResolvedTheme } from '../../platform/appearance';
import { highlightCode } from '../../platform/code';
import { useTexts } from '../../platform/i18n';
import { Button, mergeClassNames, toast } from '../../platform/ui';

export interface CodeViewerPanelProps {
  code: string;
  language?: string;
  /** The prefix of the viewer's element identifiers. */
  testId?: string;
  copyLabel?: string;
  copyDescription?: string;
  className?: string;
}

function useHighlightedTree(code: string, language: string): Root | null {
  const [tree, setTree] = useState<{ code: string; language: string; root: Root } | null>(null);
  useEffect(() => {
    let live = true;
    // A language the highlighter does not know, or a failed load, leaves the code plain.
    highlightCode(code, language).then(
      (root) => live && root !== null && setTree({ code, language, root }),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [code, language]);
  return tree !== null && tree.code === code && tree.language === language ? tree.root : null;
}

export function CodeViewerPanel({
  code,
  language = 'python',
  testId = 'automation-node-ruleset',
  copyLabel = 'Copy ruleset code',
  copyDescription = 'The node declaration is ready to paste.',
  className,
}: CodeViewerPanelProps) {
  const { t } = useTexts('common');
  const shownTheme = useShownTheme();
  const [chosenTheme, setChosenTheme] = useState<ResolvedTheme | null>(null);
  const [copying, setCopying] = useState(false);
  const theme = chosenTheme ?? shownTheme;
  const other: ResolvedTheme = theme === 'dark' ? 'light' : 'dark';
  const root = useHighlightedTree(code, language);
  const lineCount = code.split('\n').length;

  const copy = async () => {
    if (copying) return;
    setCopying(true);
    try {
      // Absent outside secure pages, whatever the type says.
      const clipboard = navigator.clipboard as Clipboard | undefined;
      if (clipboard === undefined) throw new Error('no clipboard');
      await clipboard.writeText(code);
      toast.success(t('codeViewer.copied'), copyDescription);
    } catch {
      toast.error(t('codeViewer.copyFailed'), t('codeViewer.copyFailedDescription'));
    } finally {
      setCopying(false);
    }
  };

  const switchLabel = other === 'dark' ? t('codeViewer.switchToDark') : t('codeViewer.switchToLight');
  return (
    <div
      data-testid={`${testId}-code`}
      data-code-theme={theme}
      className={mergeClassNames(
        'flex min-h-0 flex-col overflow-hidden rounded-md border border-border',
        theme === 'dark' ? 'bg-[#0a0c10] text-[#f0f3f6] [&_.shiki]:!bg-transparent [&_.shiki_span]:!text-[var(--shiki-dark)]' : 'bg-white text-[#0e1116] [&_.shiki]:!bg-transparent',
        className,
      )}
    >
      <div className="flex items-center justify-end gap-1 border-b border-current/10 px-2 py-1">
        <Button type="button" variant="ghost" size="icon" className="size-7" aria-label={switchLabel} title={switchLabel} data-testid={`${testId}-theme-toggle`} onClick={() => setChosenTheme(other)}>
          {other === 'dark' ? <Moon aria-hidden="true" /> : <Sun aria-hidden="true" />}
        </Button>
        <Button
          type="button"
          variant="ghost"
          size="icon"
          className="size-7"
          aria-label={copyLabel}
          title={copying ? t('codeViewer.copying') : t('codeViewer.copyCode')}
          data-testid={`${testId}-copy`}
          disabled={copying}
          onClick={() => void copy()}
        >
          {copying ? <LoaderCircle aria-hidden="true" className="animate-spin" /> : <Copy aria-hidden="true" />}
        </Button>
      </div>
      <div data-testid={`${testId}-editor`} className="flex min-h-0 flex-1 overflow-auto font-mono text-[13px] leading-5">
        <div aria-hidden="true" className="shrink-0 select-none px-2 py-2 text-right opacity-50">
          {Array.from({ length: lineCount }, (_, index) => (
            <div key={index}>{index + 1}</div>
          ))}
        </div>
        {root ? (
          <div data-highlighted="" className="min-w-0 flex-1 [&_pre]:py-2 [&_pre]:pr-3">
            {toJsxRuntime(root, { Fragment, jsx, jsxs })}
          </div>
        ) : (
          <pre className="min-w-0 flex-1 py-2 pr-3">
            <code>{code}</code>
          </pre>
        )}
      </div>
    </div>
  );
}
