// The "Assets" tab of a project's overview: the images its Apps show, in a grid of cards with
// further pages, upload by button or drop, the `useAsset` call of a card to copy, and deletion.
import { Copy, ImagePlus, Loader2, Trash2 } from 'lucide-react';
import { useRef, useState, type DragEvent, type ReactElement } from 'react';
import { useTexts } from '../../platform/i18n';
import { Alert, AlertDescription, Button, Tooltip, TooltipContent, TooltipProvider, TooltipTrigger, mergeClassNames, toast } from '../../platform/ui';
import { AssetImage } from './AssetImage';
import { DeleteAssetDialog } from './DeleteAssetDialog';
import { PROJECT_ASSET_ACCEPT, projectAssetContentUrl, type ProjectAsset } from './projectAssetsClient';
import { assetTypeAndSize, assetCallText } from './projectAssetsModel';
import { useProjectAssets } from './useProjectAssets';

export interface ProjectAssetsPanelProps {
  projectId: string;
}

export function ProjectAssetsPanel({ projectId }: ProjectAssetsPanelProps) {
  const { t } = useTexts('panels');
  const assets = useProjectAssets(projectId);
  const chooser = useRef<HTMLInputElement>(null);
  const [dragging, setDragging] = useState(false);
  const [deleting, setDeleting] = useState<ProjectAsset | null>(null);
  const uploading = assets.uploadsRunning > 0;
  const { list } = assets;

  const choose = () => chooser.current?.click();
  const copy = async (path: string) => {
    try {
      await navigator.clipboard.writeText(assetCallText(path));
      toast.success(t('assets.copied'));
    } catch {
      toast.error(t('assets.copyFailed'));
    }
  };
  const dragOver = (event: DragEvent<HTMLElement>) => {
    if (!event.dataTransfer.types.includes('Files')) return;
    event.preventDefault();
    setDragging(true);
  };
  const dragLeave = (event: DragEvent<HTMLElement>) => {
    // Moving between the panel's own children is not leaving it.
    if (event.relatedTarget instanceof Node && event.currentTarget.contains(event.relatedTarget)) return;
    setDragging(false);
  };
  const drop = (event: DragEvent<HTMLElement>) => {
    event.preventDefault();
    setDragging(false);
    void assets.upload(Array.from(event.dataTransfer.files));
  };

  return (
    <section
      data-testid="project-assets"
      className={mergeClassNames('flex flex-col gap-4 rounded-lg p-1', dragging && 'outline-2 outline-dashed outline-primary')}
      onDragOver={dragOver}
      onDragEnter={dragOver}
      onDragLeave={dragLeave}
      onDrop={drop}
    >
      <div className="flex flex-wrap items-center justify-between gap-3">
        <p className="text-sm text-muted-foreground">
          {t('assets.intro')} <code className="rounded bg-muted px-1 py-0.5 font-mono text-xs text-foreground">useAsset(path)</code>
          {t('assets.introEnd')}
        </p>
        <Button type="button" variant="outline" disabled={uploading} onClick={choose}>
          {uploading ? <Loader2 className="animate-spin" aria-hidden="true" /> : <ImagePlus aria-hidden="true" />}
          {uploading ? t('assets.uploading') : t('assets.upload')}
        </Button>
        <input
          ref={chooser}
          type="file"
          multiple
          hidden
          accept={PROJECT_ASSET_ACCEPT}
          aria-label={t('assets.chooser')}
          onChange={(event) => {
            const files = Array.from(event.currentTarget.files ?? []);
            event.currentTarget.value = '';
            void assets.upload(files);
          }}
        />
      </div>

      {list.status === 'error' && (
        <Alert variant="destructive">
          <AlertDescription className="flex items-center justify-between gap-3">
            {t('assets.loadFailed')}
            <Button type="button" variant="outline" size="sm" onClick={() => void assets.reload()}>
              {t('assets.retry')}
            </Button>
          </AlertDescription>
        </Alert>
      )}

      {(list.status === 'loading' || (list.status === 'ready' && list.items.length === 0)) && (
        <button
          type="button"
          data-testid="project-assets-empty"
          aria-busy={list.status === 'loading'}
          onClick={choose}
          className="flex min-h-64 flex-col items-center justify-center gap-2 rounded-lg border border-dashed p-8 text-center hover:bg-muted/50 focus-visible:outline-2 focus-visible:outline-ring"
        >
          <ImagePlus className="size-8 text-muted-foreground" aria-hidden="true" />
          <span className="font-medium">{t('assets.emptyTitle')}</span>
          <span className="max-w-md text-sm text-muted-foreground">{t('assets.emptyText')}</span>
        </button>
      )}

      {list.status === 'ready' && list.items.length > 0 && (
        <TooltipProvider delayDuration={300}>
          <ul data-testid="project-assets-list" className="grid grid-cols-[repeat(auto-fill,minmax(180px,1fr))] gap-3">
            {list.items.map((asset) => (
              <li key={asset.id} data-testid="project-asset-card" data-path={asset.path} className="flex flex-col gap-2 rounded-lg border bg-card p-2">
                <AssetImage source={projectAssetContentUrl(projectId, asset)} alt={asset.name} />
                <WithTooltip text={asset.path}>
                  <p className="truncate text-sm font-medium" tabIndex={0}>
                    {asset.path}
                  </p>
                </WithTooltip>
                <p className="text-xs text-muted-foreground">{assetTypeAndSize(asset)}</p>
                <div className="flex items-center justify-between gap-1">
                  <WithTooltip text={t('assets.copyTooltip', { call: assetCallText(asset.path) })}>
                    <Button type="button" variant="ghost" size="sm" onClick={() => void copy(asset.path)}>
                      <Copy aria-hidden="true" />
                      {t('assets.copy')}
                    </Button>
                  </WithTooltip>
                  <Button type="button" variant="ghost" size="icon" aria-label={t('assets.delete', { path: asset.path })} onClick={() => setDeleting(asset)}>
                    <Trash2 aria-hidden="true" />
                  </Button>
                </div>
              </li>
            ))}
          </ul>
        </TooltipProvider>
      )}

      {list.status === 'ready' && list.nextCursor !== null && (
        <div className="flex justify-center">
          <Button type="button" variant="outline" disabled={assets.loadingMore || assets.refreshing} onClick={() => void assets.loadMore()}>
            {assets.loadingMore ? t('assets.loadingMore') : t('assets.loadMore')}
          </Button>
        </div>
      )}

      <DeleteAssetDialog projectId={projectId} asset={deleting} onClose={() => setDeleting(null)} onDeleted={() => void assets.reload()} />
    </section>
  );
}

function WithTooltip({ text, children }: { text: string; children: ReactElement }) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>{children}</TooltipTrigger>
      <TooltipContent>{text}</TooltipContent>
    </Tooltip>
  );
}
