#pragma once
// The surfacic proxies: the only way the export reads the geometry of a host
// surfacic rep. Each proxy wraps one host object without adding a reference
// (the host objects outlive the proxies of one occurrence translation), tests it
// with isValid, and reports every broken invariant through the host's assertion
// report before going on. An accessor that has reported gives a harmless value
// (null, 0, 0xFFFFFFFF or an empty name) so that its caller can skip the item.
//
// Every proxy class also has get(), the wrapped host pointer. Its type differs
// from class to class, so it is declared by each class rather than here.

class SurfacicProxy {
public:
  virtual ~SurfacicProxy() = default;
  virtual bool isValid() const = 0;

protected:
  SurfacicProxy() = default;
  SurfacicProxy(const SurfacicProxy&) = default;
  SurfacicProxy& operator=(const SurfacicProxy&) = default;
};

// Reports a failed proxy check under the proxies' unit. The line is the fixed
// number under which that check is known to whoever reads the reports.
void ReportProxyCheck(const char* expression, int line);
