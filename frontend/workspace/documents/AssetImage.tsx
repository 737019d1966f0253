// An asset's picture on its card. The bytes are fetched through the page's request function once
// the card comes into view (inside the desktop shell only that function carries the session) and
// shown from a blob: address, made anew when the content address (with its etag) changes and
// revoked when the card goes.
import { ImageIcon } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { createLatestLoad } from '../../platform/cache';
import { fetchApiBlob, useObjectUrl } from '../../platform/files';

export interface AssetImageProps {
  /** The content address; it changes with the image's etag. */
  source: string;
  alt: string;
}

export function AssetImage({ source, alt }: AssetImageProps) {
  const box = useRef<HTMLDivElement>(null);
  const [inView, setInView] = useState(typeof IntersectionObserver === 'undefined');
  const [loaded, setLoaded] = useState<{ source: string; image: Blob | null } | null>(null);

  useEffect(() => {
    const element = box.current;
    if (inView || element === null) return undefined;
    const observer = new IntersectionObserver((entries) => {
      if (entries.some((entry) => entry.isIntersecting)) setInView(true);
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [inView]);

  useEffect(() => {
    if (!inView) return undefined;
    // The bytes stay out of the cache: one load per address, dropped when the address changes or the card goes.
    const latest = createLatestLoad<Blob>({
      load: (signal) => fetchApiBlob(source, { signal, uncorrelated: true }),
      take: (image) => setLoaded({ source, image }),
      fail: () => setLoaded({ source, image: null }),
    });
    void latest.run();
    return () => latest.drop();
  }, [inView, source]);

  const current = loaded?.source === source ? loaded.image : null;
  const src = useObjectUrl(current);
  return (
    <div ref={box} className="flex h-32 items-center justify-center overflow-hidden rounded-md bg-muted">
      {src !== null ? (
        <img src={src} alt={alt} className="max-h-full max-w-full object-contain" />
      ) : (
        <ImageIcon className="size-6 text-muted-foreground" aria-hidden="true" />
      )}
    </div>
  );
}
