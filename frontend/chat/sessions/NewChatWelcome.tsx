// The empty state of a new conversation: the agent's mark over a soft glow, a headline typed in
// letter by letter and one line of text. A compose mode ("app", "skill-creator") has its own
// headline; any other mode gets the rotating headline.
import { AiQuarlentIcon } from '../../platform/ui';
import { RotatingHeadline, TypedHeadline } from './RotatingHeadline';

export interface NewChatWelcomeProps {
  composeMode?: string | null;
}

const COMPOSE_WELCOMES: Readonly<Record<string, { headline: string; text: string }>> = {
  app: {
    headline: 'What app do you want to build?',
    text: 'Finish the App chip with what to build. Bind project data after the app exists.',
  },
  'skill-creator': {
    headline: 'What should your new skill do?',
    text: 'Describe the task in a sentence. I will ask what I need, draft the skill and save it to your skills once you approve it.',
  },
};

const DEFAULT_TEXT = 'Tell me about your financial scenario, and we’ll build the project, app, or agent together.';

const HEADLINE_CLASSES = 'text-2xl font-semibold text-balance text-foreground';

export function NewChatWelcome({ composeMode = null }: NewChatWelcomeProps) {
  const welcome = composeMode !== null && Object.hasOwn(COMPOSE_WELCOMES, composeMode) ? COMPOSE_WELCOMES[composeMode] : undefined;
  return (
    <div id="new-chat-empty-state" data-slot="new-chat-welcome" className="flex flex-col items-center gap-4 text-center">
      <div className="relative flex size-16 items-center justify-center">
        <div aria-hidden="true" className="absolute -inset-4 rounded-full bg-primary/20 blur-2xl" />
        <AiQuarlentIcon id="new-chat-agent-logo" className="relative size-12" />
      </div>
      {welcome ? <TypedHeadline text={welcome.headline} className={HEADLINE_CLASSES} /> : <RotatingHeadline className={HEADLINE_CLASSES} />}
      <p className="max-w-md text-sm text-muted-foreground">{welcome ? welcome.text : DEFAULT_TEXT}</p>
    </div>
  );
}
