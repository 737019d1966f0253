// The elements of a rendered reply, in the design system's look, with the link and image rules:
// citations become chips, other origins open in a new tab, images load only from this page.
import type { ComponentProps, ReactNode } from 'react';
import type { Components, ExtraProps } from 'react-markdown';
import type { Element, ElementContent } from 'hast';
import { ImageOff } from 'lucide-react';
import { useApiImageSource } from '../../platform/files';
import { mergeClassNames } from '../../platform/ui';

import { MarkdownCodeBlock } from './MarkdownCodeBlock';
import { OPEN_FENCE_PROPERTY } from './markdownBlocks';
import { MARKDOWN_TEXTS } from './markdownTexts';
import { allowedImageSource, classifyLink } from './markdownUrls';
import { SourceCitation } from './SourceCitation';

function pageOrigin(): string {
  return typeof window === 'undefined' ? '' : window.location.origin;
}

function textContent(node: ElementContent): string {
  if (node.type === 'text') return node.value;
  if (node.type === 'element') return node.children.map(textContent).join('');
  return '';
}

function classNames(node: Element): string[] {
  const value = node.properties.className;
  return Array.isArray(value) ? value.map(String) : [];
}

function MarkdownLink({ href, children }: ComponentProps<'a'> & ExtraProps) {
  const target = classifyLink(href, pageOrigin());
  switch (target.kind) {
    case 'citation':
      return (
        <SourceCitation uploadId={target.citation.uploadId} page={target.citation.page} evidenceId={target.citation.evidenceId}>
          {children}
        </SourceCitation>
      );
    case 'external':
      return (
        <a href={target.href} target="_blank" rel="noopener noreferrer nofollow" className="font-medium text-primary underline underline-offset-2 hover:no-underline">
          {children}
        </a>
      );
    case 'internal':
      return (
        <a href={target.href} className="font-medium text-primary underline underline-offset-2 hover:no-underline">
          {children}
        </a>
      );
    default:
      return <span>{children}</span>;
  }
}

function ImagePlaceholder({ alt }: { alt: string | undefined }) {
  return (
    <span data-slot="image-placeholder" className="inline-flex items-center gap-1.5 rounded-md bg-muted px-2 py-1 text-xs text-muted-foreground">
      <ImageOff aria-hidden="true" className="size-3.5" />
      {alt || MARKDOWN_TEXTS.image}
    </span>
  );
}

function AllowedImage({ source, alt }: { source: string; alt: string | undefined }) {
  const shown = useApiImageSource(source);
  if (shown.state === 'failed') return <ImagePlaceholder alt={alt} />;
  if (shown.state === 'loading') return <span data-slot="image-loading" role="img" aria-label={alt || MARKDOWN_TEXTS.image} aria-busy="true" className="my-2 inline-block h-24 w-40 rounded-md bg-muted" />;
  return <img src={shown.src} alt={alt ?? ''} loading="lazy" referrerPolicy="no-referrer" className="my-2 h-auto max-w-full rounded-md" />;
}

function MarkdownImage({ src, alt }: ComponentProps<'img'> & ExtraProps) {
  const source = allowedImageSource(typeof src === 'string' ? src : undefined, pageOrigin());
  if (source === null) return <ImagePlaceholder alt={alt} />;
  return <AllowedImage source={source} alt={alt} />;
}

function MarkdownPre({ node, children }: ComponentProps<'pre'> & ExtraProps): ReactNode {
  const code = node?.children.find((child): child is Element => child.type === 'element' && child.tagName === 'code');
  if (!code) return <pre>{children}</pre>;
  const language = classNames(code).find((name) => name.startsWith('language-'))?.slice('language-'.length) ?? '';
  const text = code.children.map(textContent).join('').replace(/\n$/, '');
  return <MarkdownCodeBlock code={text} language={language.toLowerCase()} open={code.properties[OPEN_FENCE_PROPERTY] !== undefined} />;
}

const HEADING_CLASSES = 'font-semibold tracking-tight text-foreground';

export const markdownComponents: Components = {
  h1: ({ children }) => <h1 className={mergeClassNames(HEADING_CLASSES, 'text-xl')}>{children}</h1>,
  h2: ({ children }) => <h2 className={mergeClassNames(HEADING_CLASSES, 'text-lg')}>{children}</h2>,
  h3: ({ children }) => <h3 className={mergeClassNames(HEADING_CLASSES, 'text-base')}>{children}</h3>,
  h4: ({ children }) => <h4 className={mergeClassNames(HEADING_CLASSES, 'text-sm')}>{children}</h4>,
  h5: ({ children }) => <h5 className={mergeClassNames(HEADING_CLASSES, 'text-sm')}>{children}</h5>,
  h6: ({ children }) => <h6 className={mergeClassNames(HEADING_CLASSES, 'text-sm text-muted-foreground')}>{children}</h6>,
  p: ({ children }) => <p className="break-words">{children}</p>,
  a: MarkdownLink,
  img: MarkdownImage,
  pre: MarkdownPre,
  code: ({ children, className }) => <code className={mergeClassNames('rounded bg-muted px-1 py-0.5 font-mono text-[0.9em]', className)}>{children}</code>,
  blockquote: ({ children }) => <blockquote className="border-l-2 border-border pl-3 text-muted-foreground">{children}</blockquote>,
  ul: ({ children, className }) => <ul className={mergeClassNames('list-disc space-y-1 pl-5', className)}>{children}</ul>,
  ol: ({ children, start }) => (
    <ol start={start} className="list-decimal space-y-1 pl-5">
      {children}
    </ol>
  ),
  li: ({ children, className }) => <li className={mergeClassNames('pl-0.5', className)}>{children}</li>,
  hr: () => <hr className="border-border" />,
  table: ({ children }) => (
    <div data-slot="markdown-table" className="overflow-x-auto rounded-lg border border-border">
      <table className="w-full border-collapse text-sm">{children}</table>
    </div>
  ),
  thead: ({ children }) => <thead className="bg-muted/60">{children}</thead>,
  tr: ({ children }) => <tr className="border-b border-border last:border-b-0">{children}</tr>,
  th: ({ children, style }) => (
    <th style={style} className="px-3 py-1.5 text-left font-medium">
      {children}
    </th>
  ),
  td: ({ children, style }) => (
    <td style={style} className="px-3 py-1.5 align-top">
      {children}
    </td>
  ),
  strong: ({ children }) => <strong className="font-semibold text-foreground">{children}</strong>,
  sup: ({ children }) => <sup className="text-[0.75em]">{children}</sup>,
};
