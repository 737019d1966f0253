// The code highlighter's own thread: tokenizing code (and compiling a language's grammar the first
// time) takes tens to hundreds of milliseconds, which in the page would hold up the frames of a
// streaming reply. It answers each request with the highlighted tree or its markup.
import { codeToMarkup, codeToTree, highlighterFor, type HighlightAnswer, type HighlightRequest } from './codeHighlighter';

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<HighlightRequest>) => void) | null;
  postMessage: (answer: HighlightAnswer) => void;
};

scope.onmessage = ({ data: { id, code, language, as } }) => {
  highlighterFor(language)
    .then((highlighter) =>
      scope.postMessage(
        as === 'markup' ? { id, markup: highlighter ? codeToMarkup(highlighter, code, language) : null } : { id, root: highlighter ? codeToTree(highlighter, code, language) : null },
      ),
    )
    .catch((error: unknown) => scope.postMessage({ id, failed: error instanceof Error ? error.message : String(error) }));
};
