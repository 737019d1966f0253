// The "@" menu: the workspace's resources in one list with its own search, headed by type, each
// chosen as a resource chip in place of the "@" and the query.
import { AppWindow, Bot, FileText, Folder, Workflow, X, type LucideIcon } from 'lucide-react';
import { useMemo, useState, type RefObject } from 'react';
import { useComposerRuntime } from '../runtime/ChatRuntimeProvider';
import { insertAtTrigger, type ComposerTrigger } from './composerTrigger';
import { ComposerTriggerPopover, TriggerMenuSearch } from './ComposerTriggerPopover';
import type { TriggerMenuKeyHandler } from './composerTriggerMenus';
import { mentionMarkup, type MentionItem } from './mentionMarkup';
import { filterResourceMentions, RESOURCE_GROUP_LABELS, resourceMentionItems, type MentionCatalog, type MentionProject } from './resourceMentions';
import { useMentionCatalog } from './useMentionCatalog';

const SEARCH_LABEL = 'Search resources';
const SEARCH_MAX = 200;
const EMPTY_TEXT = 'No resources match.';
const LIST_MAX_HEIGHT = 220;
const ICONS: Readonly<Record<string, LucideIcon>> = { app: AppWindow, automation: Workflow, agent: Bot, document: FileText };

export interface ResourceMentionMenuProps {
  trigger: ComposerTrigger | null;
  editor: HTMLElement | null;
  keysRef: RefObject<TriggerMenuKeyHandler | null>;
  onClose: () => void;
}

export interface ResourceMentionPopoverProps extends MentionCatalog, ResourceMentionMenuProps {
  projects: readonly MentionProject[];
  showAgents?: boolean;
}

function ResourceItem({ item }: { item: MentionItem }) {
  const Icon = ICONS[item.type] ?? Folder;
  const fullLabel = typeof item.metadata?.fullLabel === 'string' ? item.metadata.fullLabel : item.label;
  const shown = typeof item.metadata?.displayDescription === 'string' ? item.metadata.displayDescription : item.description;
  return (
    <>
      <Icon aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
      <span className="min-w-0 truncate font-medium">{fullLabel}</span>
      {shown ? (
        <span className="min-w-0 truncate text-xs text-muted-foreground" title={item.description ?? shown}>
          {shown}
        </span>
      ) : null}
    </>
  );
}

export function ResourceMentionPopover({ trigger, editor, keysRef, onClose, projects, showAgents = false, ...catalog }: ResourceMentionPopoverProps) {
  const composer = useComposerRuntime();
  const [search, setSearch] = useState('');
  const { automations, apps, agents, documents } = catalog;
  const items = useMemo(
    () => resourceMentionItems({ projects, automations, apps, agents, documents, showAgents }),
    [projects, automations, apps, agents, documents, showAgents],
  );
  const shown = useMemo(() => filterResourceMentions(items, trigger?.query ?? '', search), [items, trigger?.query, search]);
  if (trigger === null) return null;
  const close = () => {
    setSearch('');
    onClose();
  };
  const choose = (item: MentionItem) => {
    composer.setText(insertAtTrigger(composer.getState().text, trigger, mentionMarkup.serialize(item)));
    close();
  };
  const header = (
    <div className="flex items-center gap-1 border-b border-border p-1">
      <TriggerMenuSearch
        label={SEARCH_LABEL}
        maxLength={SEARCH_MAX}
        value={search}
        onChange={setSearch}
        onEscape={() => {
          close();
          editor?.focus({ preventScroll: true });
        }}
        keysRef={keysRef}
        className="min-w-0 flex-1"
      />
      {search !== '' ? (
        <button type="button" aria-label="Clear resource search" onClick={() => setSearch('')} className="rounded-sm p-1 text-muted-foreground hover:text-foreground focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none">
          <X aria-hidden="true" className="size-3.5" />
        </button>
      ) : null}
    </div>
  );
  return (
    <ComposerTriggerPopover
      editor={editor}
      keysRef={keysRef}
      items={shown}
      itemKey={(item) => `${item.type}:${item.id}`}
      headingBefore={(item, index) => (index === 0 || shown[index - 1]?.type !== item.type ? (RESOURCE_GROUP_LABELS[item.type] ?? 'Resources') : null)}
      renderItem={(item) => <ResourceItem item={item} />}
      onChoose={choose}
      onClose={close}
      ariaLabel={SEARCH_LABEL}
      emptyText={EMPTY_TEXT}
      header={header}
      listMaxHeight={LIST_MAX_HEIGHT}
      testId="composer-resource-menu"
    />
  );
}

/** The "@" menu over the catalogue of the given projects, which loads while this is mounted. */
export function CatalogResourceMentionMenu({
  projects,
  showAgents,
  documentsProjectId,
  ...menu
}: ResourceMentionMenuProps & { projects: readonly MentionProject[]; showAgents?: boolean; documentsProjectId?: string | null }) {
  const catalog = useMentionCatalog(projects);
  const documents = useMemo(
    () => (documentsProjectId === undefined ? catalog.documents : catalog.documents.filter((document) => documentsProjectId !== null && document.projectIds.includes(documentsProjectId))),
    [catalog.documents, documentsProjectId],
  );
  return <ResourceMentionPopover {...menu} {...catalog} documents={documents} projects={projects} {...(showAgents !== undefined ? { showAgents } : {})} />;
}
